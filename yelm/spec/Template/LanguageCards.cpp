#include "yelm/spec/Template/LanguageCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void ForeignDictionaryWord::fields(V& v) {
    v.field("word_name", word_name);
    v.field("word_audio_url", word_audio_url);
    v.field("speech_interpretations", speech_interpretations);
}
YELM_TEMPLATE_FIELDS(ForeignDictionaryWord);

template <class V>
void ForeignDictionarySentence::fields(V& v) {
    v.field("foreign_sentence", foreign_sentence);
    v.field("chinese_sentence", chinese_sentence);
}
YELM_TEMPLATE_FIELDS(ForeignDictionarySentence);

template <class V>
void ForeignDictionaryExampleSentence::fields(V& v) {
    v.field("example_sentence_title", example_sentence_title);
    v.field("sentences", sentences);
}
YELM_TEMPLATE_FIELDS(ForeignDictionaryExampleSentence);

template <class V>
void ForeignDictionaryWordTranslations::fields(V& v) {
    v.field("word", word);
    v.field("example_sentence", example_sentence);
}
YELM_TEMPLATE_FIELDS(ForeignDictionaryWordTranslations);

template <class V>
void ForeignDictionary::fields(V& v) {
    v.field("description", description);
    v.field("word_translations", word_translations);
}
YELM_TEMPLATE_FIELDS(ForeignDictionary);

template <class V>
void MachineTranslation::fields(V& v) {
    v.field("trans_text", trans_text);
    v.field("trans_text_audio_url", trans_text_audio_url);
    v.field("word_meaning", word_meaning);
    v.field("ph_symbol", ph_symbol);
}
YELM_TEMPLATE_FIELDS(MachineTranslation);

template <class V>
void SynonymCardV2::fields(V& v) {
    v.field("translations", translations);
    v.field("synonym_words", synonym_words);
}
YELM_TEMPLATE_FIELDS(SynonymCardV2);

template <class V>
void DictionaryTranslation::fields(V& v) {
    v.field("synonym_card", synonym_card);
    v.field("part_simple", part_simple);
    v.field("word_detail", word_detail);
    v.field("word_simple", word_simple);
}
YELM_TEMPLATE_FIELDS(DictionaryTranslation);

template <class V>
void Translation::fields(V& v) {
    v.field("src_text", src_text);
    v.field("dest_text", dest_text);
    v.field("src_language", src_language);
    v.field("dest_language", dest_language);
    v.field("type", type);
    v.field("dictionary", dictionary);
    v.field("machine", machine);
}
YELM_TEMPLATE_FIELDS(Translation);

template <class V>
void Pronunciation::fields(V& v) {
    v.field("text", text);
    v.field("url", url);
}
YELM_TEMPLATE_FIELDS(Pronunciation);

template <class V>
void Words::fields(V& v) {
    v.field("text", text);
    v.field("pronunciation", pronunciation);
    v.field("image", image);
    v.field("property", property);
}
YELM_TEMPLATE_FIELDS(Words);

template <class V>
void WordsInfo::fields(V& v) {
    v.field("words", words);
    v.field("full_screen", full_screen);
    v.field("skill_icon", skill_icon);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(WordsInfo);

}  // namespace yelm::Template
