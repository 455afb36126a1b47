// The full-screen dictionary page (entries with their headword, recordings and property blocks) and the
// translation page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/FullScreenTemplate/FullScreenTemplateNamespace.h"
#include "yelm/spec/Template/Image.h"

namespace yelm::FullScreenTemplate {

// Binds two instructions, a dictionary page and a translation page, to their JSON keys.
// Dictionaries holds H5Dictionary entries, and each entry holds its words, recordings and property
// blocks through shared pointers. Each payload type lists its members once in fields(), and that
// list serves both reading and writing. Reading follows the listed order and stops at the first
// field that fails, so later members keep their defaults. A plain member must be present; an
// Optional one may be missing or null, but a value of the wrong type still fails the read.
YELM_ENUM(H5ItemsType, h5ItemsType, "WORDS", "SENTENCE")
YELM_ENUM(DictionaryType, dictionaryType, "PHRASE", "WORD_SIMPLE", "WORD")

// One character or word of the headword.
struct DictionaryWord : BoundPayload<DictionaryWord> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string text;
    Optional<std::string> pinyin;
    Optional<std::shared_ptr<Template::Image>> image;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("pinyin", pinyin);
        v.field("image", image);
    }
};

// A pronunciation recording.
struct DictionaryAudioInfo : BoundPayload<DictionaryAudioInfo> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string text;
    std::string url;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("url", url);
    }
};

// One styled word or sentence of a property block.
struct H5WordItem : BoundPayload<H5WordItem> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string text;
    Optional<std::string> id;
    // Signed 32 bits wide, so a color of 4294967295 is out of range (the largest value is
    // 2147483647): the read fails and the member is left set to 0.
    Optional<int32_t> color;
    Optional<int32_t> font_size;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("id", id);
        v.field("color", color);
        v.field("font_size", font_size);
    }
};

// A titled property block without sub-blocks.
struct DictionarySimpleProperty : BoundPayload<DictionarySimpleProperty> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string title;
    std::string text;
    // Unset and empty differ on writing: an unset list leaves its key out, an empty one writes [].
    Optional<std::vector<std::shared_ptr<H5WordItem>>> h5_items;
    Optional<H5ItemsType> h5_items_type;  // whether the items are words or sentences

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("text", text);
        v.field("h5_items", h5_items);
        v.field("h5_items_type", h5_items_type);
    }
};

// A titled property block, which may hold further short blocks.
struct DictionaryProperty : BoundPayload<DictionaryProperty> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string title;
    std::string text;
    Optional<std::vector<std::shared_ptr<H5WordItem>>> h5_items;
    Optional<H5ItemsType> h5_items_type;
    // The sub-blocks are of the simple type, which binds no multi_properties key, so nesting ends
    // after one level. Such a key inside a sub-block is ignored, even with a value like 5.
    Optional<std::vector<std::shared_ptr<DictionarySimpleProperty>>> multi_properties;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("text", text);
        v.field("h5_items", h5_items);
        v.field("h5_items_type", h5_items_type);
        v.field("multi_properties", multi_properties);
    }
};

// One dictionary entry.
struct H5Dictionary : BoundPayload<H5Dictionary> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string name;
    // One bad element empties the whole list and fails the entry: [{"pinyin":"p"}] lacks the
    // required text, so words ends up as [].
    std::vector<std::shared_ptr<DictionaryWord>> words;
    // Required even when there is nothing to play: an entry without recordings must carry [],
    // because a missing key fails the read.
    std::vector<std::shared_ptr<DictionaryAudioInfo>> audio_infos;
    std::vector<std::shared_ptr<DictionarySimpleProperty>> simple_properties;
    std::vector<std::shared_ptr<DictionaryProperty>> properties;
    Optional<std::vector<std::shared_ptr<H5WordItem>>> homophones;
    Optional<std::string> id;
    // An unknown string reads as the first literal. SENTENCE belongs to H5ItemsType, not to this
    // enum, so here it becomes PHRASE and is written back as such.
    Optional<DictionaryType> type;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("words", words);
        v.field("audio_infos", audio_infos);
        v.field("simple_properties", simple_properties);
        v.field("properties", properties);
        v.field("homophones", homophones);
        v.field("id", id);
        v.field("type", type);
    }
};

// "FullScreenTemplate.Dictionaries", an instruction: a dictionary page.
struct Dictionaries : BoundPayload<Dictionaries, InstructionPayload> {
    YELM_PAYLOAD_NAMES("FullScreenTemplate", "Dictionaries");
    std::vector<std::shared_ptr<H5Dictionary>> dictionaries;

    template <class V>
    void fields(V& v) {
        v.field("dictionaries", dictionaries);
    }
};

// "FullScreenTemplate.TranslationDialog", an instruction: a translation page.
struct TranslationDialog : BoundPayload<TranslationDialog, InstructionPayload> {
    YELM_PAYLOAD_NAMES("FullScreenTemplate", "TranslationDialog");
    std::string src_language;
    std::string src_text;
    std::string dest_language;
    std::string dest_text;
    std::string dest_text_audio_url;
    Optional<std::vector<std::string>> synonym_words;
    // Takes a JSON boolean only. The string "true" fails the read and leaves the member set to
    // false, so the key is still written.
    Optional<bool> show_dic_btn;  // show the dictionary button

    template <class V>
    void fields(V& v) {
        v.field("src_language", src_language);
        v.field("src_text", src_text);
        v.field("dest_language", dest_language);
        v.field("dest_text", dest_text);
        v.field("dest_text_audio_url", dest_text_audio_url);
        v.field("synonym_words", synonym_words);
        v.field("show_dic_btn", show_dic_btn);
    }
};

}  // namespace yelm::FullScreenTemplate
