/*
 * Defines the field lists of the word-study types, from a single pronunciation up to WordDetail,
 * which nests the others. Each list serves both reading and writing. The bodies are templates in a
 * .cpp, so each is followed by its YELM_TEMPLATE_FIELDS line, without which other sources could
 * not use it.
 */
#include "yelm/spec/FullScreenTemplate/WordDetail.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::FullScreenTemplate {

template <class V>
void PhoneticSymbol::fields(V& v) {
    v.field("ph_symbol", ph_symbol);
    v.field("ph_url", ph_url);
    v.field("ph_type", ph_type);
}
YELM_TEMPLATE_FIELDS(PhoneticSymbol);

template <class V>
void PartMeaning::fields(V& v) {
    v.field("speech_part", speech_part);
    v.field("meaning", meaning);
}
YELM_TEMPLATE_FIELDS(PartMeaning);

template <class V>
void PartSimple::fields(V& v) {
    // The only required key among these types; every other member is Optional, so {} is valid for
    // the rest.
    v.field("word", word);
    v.field("phonetic_symbols", phonetic_symbols);
    v.field("meanings", meanings);
    v.field("word_tags", word_tags);
}
YELM_TEMPLATE_FIELDS(PartSimple);

template <class V>
void WordDeformation::fields(V& v) {
    v.field("part_name", part_name);
    v.field("word", word);
}
YELM_TEMPLATE_FIELDS(WordDeformation);

template <class V>
void ExampleSentence::fields(V& v) {
    v.field("tts_url", tts_url);
    v.field("en", en);
    v.field("cn", cn);
}
YELM_TEMPLATE_FIELDS(ExampleSentence);

template <class V>
void SynonymDetail::fields(V& v) {
    v.field("words", words);
    v.field("word_meaning", word_meaning);
}
YELM_TEMPLATE_FIELDS(SynonymDetail);

template <class V>
void Synonym::fields(V& v) {
    v.field("speech_part", speech_part);
    v.field("details", details);
}
YELM_TEMPLATE_FIELDS(Synonym);

template <class V>
void WordDetail::fields(V& v) {
    // Optional, but a value of the wrong shape still fails the whole entry: [] leaves parts set to
    // null and nothing after it is read.
    v.field("parts", parts);
    v.field("deformations", deformations);
    v.field("sentences", sentences);
    v.field("synonym", synonym);
    v.field("antonym", antonym);
}
YELM_TEMPLATE_FIELDS(WordDetail);

}  // namespace yelm::FullScreenTemplate
