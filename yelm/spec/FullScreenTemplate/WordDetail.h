// A word-study entry: a word with its pronunciations and meanings, its forms, example sentences, synonyms and
// antonyms. Also held by the Template translation card. The field lists are defined in WordDetail.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"

namespace yelm::FullScreenTemplate {

YELM_ENUM(PhoneticType, phoneticType, "UNKNOWN", "BRITISH", "AMERICAN")

struct PhoneticSymbol : BoundPayload<PhoneticSymbol> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::string> ph_symbol;
    Optional<std::string> ph_url;
    Optional<PhoneticType> ph_type;

    template <class V>
    void fields(V& v);
};

struct PartMeaning : BoundPayload<PartMeaning> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::string> speech_part;
    Optional<std::string> meaning;

    template <class V>
    void fields(V& v);
};

// A word with its pronunciations and meanings.
struct PartSimple : BoundPayload<PartSimple> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string word;
    Optional<std::vector<std::shared_ptr<PhoneticSymbol>>> phonetic_symbols;
    Optional<std::vector<std::shared_ptr<PartMeaning>>> meanings;
    Optional<std::vector<std::string>> word_tags;

    template <class V>
    void fields(V& v);
};

struct WordDeformation : BoundPayload<WordDeformation> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::string> part_name;
    Optional<std::vector<std::string>> word;

    template <class V>
    void fields(V& v);
};

struct ExampleSentence : BoundPayload<ExampleSentence> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::string> tts_url;
    Optional<std::string> en;
    Optional<std::string> cn;

    template <class V>
    void fields(V& v);
};

struct SynonymDetail : BoundPayload<SynonymDetail> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::vector<std::string>> words;
    Optional<std::string> word_meaning;

    template <class V>
    void fields(V& v);
};

// Synonyms or antonyms of one part of speech.
struct Synonym : BoundPayload<Synonym> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::string> speech_part;
    Optional<std::vector<std::shared_ptr<SynonymDetail>>> details;

    template <class V>
    void fields(V& v);
};

struct WordDetail : BoundPayload<WordDetail> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::shared_ptr<PartSimple>> parts;  // one object, not a list
    Optional<std::vector<std::shared_ptr<WordDeformation>>> deformations;
    Optional<std::vector<std::shared_ptr<ExampleSentence>>> sentences;
    Optional<std::vector<std::shared_ptr<Synonym>>> synonym;
    Optional<std::vector<std::shared_ptr<Synonym>>> antonym;

    template <class V>
    void fields(V& v);
};

}  // namespace yelm::FullScreenTemplate
