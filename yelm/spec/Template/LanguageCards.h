// The language cards: a foreign-language dictionary entry, a translation result and a words card.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/FullScreenTemplate/WordDetail.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/GeneralCards.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/TemplateNamespace.h"

namespace yelm::Template {

YELM_ENUM(TranslationType, translationType, "DICTIONARY", "MACHINE")

// The word itself.
struct ForeignDictionaryWord : BoundPayload<ForeignDictionaryWord> {
    static constexpr char LOG_TAG[] = "Template";
    std::string word_name;
    Optional<std::string> word_audio_url;
    Optional<std::vector<std::string>> speech_interpretations;

    template <class V>
    void fields(V& v) {
        v.field("word_name", word_name);
        v.field("word_audio_url", word_audio_url);
        v.field("speech_interpretations", speech_interpretations);
    }
};

// One example sentence as a pair.
struct ForeignDictionarySentence : BoundPayload<ForeignDictionarySentence> {
    static constexpr char LOG_TAG[] = "Template";
    std::string foreign_sentence;
    std::string chinese_sentence;

    template <class V>
    void fields(V& v) {
        v.field("foreign_sentence", foreign_sentence);
        v.field("chinese_sentence", chinese_sentence);
    }
};

// A titled group of example sentences.
struct ForeignDictionaryExampleSentence : BoundPayload<ForeignDictionaryExampleSentence> {
    static constexpr char LOG_TAG[] = "Template";
    std::string example_sentence_title;
    std::vector<std::shared_ptr<ForeignDictionarySentence>> sentences;

    template <class V>
    void fields(V& v) {
        v.field("example_sentence_title", example_sentence_title);
        v.field("sentences", sentences);
    }
};

// One word with its example sentences.
struct ForeignDictionaryWordTranslations : BoundPayload<ForeignDictionaryWordTranslations> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<ForeignDictionaryWord> word;
    Optional<std::shared_ptr<ForeignDictionaryExampleSentence>> example_sentence;  // one object, not a list

    template <class V>
    void fields(V& v) {
        v.field("word", word);
        v.field("example_sentence", example_sentence);
    }
};

// "Template.ForeignDictionary", an instruction: a foreign-language dictionary entry.
struct ForeignDictionary : BoundPayload<ForeignDictionary, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "ForeignDictionary");
    std::string description;
    Optional<std::vector<std::shared_ptr<ForeignDictionaryWordTranslations>>> word_translations;

    template <class V>
    void fields(V& v) {
        v.field("description", description);
        v.field("word_translations", word_translations);
    }
};

// A translated text with its audio.
struct MachineTranslation : BoundPayload<MachineTranslation> {
    static constexpr char LOG_TAG[] = "Template";
    std::string trans_text;
    std::string trans_text_audio_url;
    Optional<std::string> word_meaning;
    Optional<std::string> ph_symbol;  // phonetic symbol, as text

    template <class V>
    void fields(V& v) {
        v.field("trans_text", trans_text);
        v.field("trans_text_audio_url", trans_text_audio_url);
        v.field("word_meaning", word_meaning);
        v.field("ph_symbol", ph_symbol);
    }
};

// Translations and synonyms.
struct SynonymCardV2 : BoundPayload<SynonymCardV2> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::vector<std::shared_ptr<MachineTranslation>>> translations;
    Optional<std::vector<std::string>> synonym_words;

    template <class V>
    void fields(V& v) {
        v.field("translations", translations);
        v.field("synonym_words", synonym_words);
    }
};

// The dictionary part of a translation.
struct DictionaryTranslation : BoundPayload<DictionaryTranslation> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<SynonymCardV2>> synonym_card;
    Optional<std::shared_ptr<FullScreenTemplate::PartSimple>> part_simple;
    Optional<std::shared_ptr<FullScreenTemplate::WordDetail>> word_detail;
    Optional<std::shared_ptr<MachineTranslation>> word_simple;  // same type as "machine" of Translation

    template <class V>
    void fields(V& v) {
        v.field("synonym_card", synonym_card);
        v.field("part_simple", part_simple);
        v.field("word_detail", word_detail);
        v.field("word_simple", word_simple);
    }
};

// "Template.Translation", an instruction: a translation result.
struct Translation : BoundPayload<Translation, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Translation");
    std::string src_text;
    std::string dest_text;
    Optional<std::string> src_language;
    Optional<std::string> dest_language;
    Optional<TranslationType> type;
    Optional<std::shared_ptr<DictionaryTranslation>> dictionary;
    Optional<std::shared_ptr<MachineTranslation>> machine;

    template <class V>
    void fields(V& v) {
        v.field("src_text", src_text);
        v.field("dest_text", dest_text);
        v.field("src_language", src_language);
        v.field("dest_language", dest_language);
        v.field("type", type);
        v.field("dictionary", dictionary);
        v.field("machine", machine);
    }
};

// One pronunciation of a word.
struct Pronunciation : BoundPayload<Pronunciation> {
    static constexpr char LOG_TAG[] = "Template";
    std::vector<std::string> text;
    Optional<std::string> url;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("url", url);
    }
};

// The word and what belongs to it.
struct Words : BoundPayload<Words> {
    static constexpr char LOG_TAG[] = "Template";
    std::vector<std::string> text;
    std::vector<std::shared_ptr<Pronunciation>> pronunciation;  // singular key, list value
    Optional<std::vector<std::shared_ptr<Image>>> image;        // singular key, list value
    Optional<std::vector<std::shared_ptr<AbstractItem>>> property;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("pronunciation", pronunciation);
        v.field("image", image);
        v.field("property", property);
    }
};

// "Template.WordsInfo", an instruction: a words card.
struct WordsInfo : BoundPayload<WordsInfo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "WordsInfo");
    std::shared_ptr<Words> words;
    std::shared_ptr<FullScreen> full_screen;  // required here, unlike "full_screen" of DisplayCommon
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v) {
        v.field("words", words);
        v.field("full_screen", full_screen);
        v.field("skill_icon", skill_icon);
        v.field("display", display);
    }
};

}  // namespace yelm::Template
