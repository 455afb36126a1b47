// The reference cards (poems, calculator, knowledge items, oral examination) and the events that go with
// them.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/WikiEvent.h"

namespace yelm::Template {

YELM_ENUM(CalculatorType, calculatorType, "CALCULATE", "EXCHANGE_RATE", "UNIT_CONVERSION",
          "DISCOUNT_CALCULATION", "CAPITAL", "RELATIVE", "GUIDE", "COMPUTE_TAX")
YELM_ENUM(KnowledgeType, knowledgeType, "WORLDEST", "WONDER_WHY")
YELM_ENUM(ResolveWordsType, resolveWordsType, "DETAILS", "MORE_HOMOPHONES")

// One poem.
struct AncientPoemData : BoundPayload<AncientPoemData> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    std::vector<std::string> authors;
    std::string verse;
    std::string audio_id;
    std::string dynasty;
    Optional<std::string> meaning;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("authors", authors);
        v.field("verse", verse);
        v.field("audio_id", audio_id);
        v.field("dynasty", dynasty);
        v.field("meaning", meaning);
    }
};

// One earlier calculation.
struct ArithRecord : BoundPayload<ArithRecord> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> expression;
    Optional<std::string> result_unit;
    Optional<std::string> approximate_value;
    Optional<std::string> value;

    template <class V>
    void fields(V& v) {
        v.field("expression", expression);
        v.field("result_unit", result_unit);
        v.field("approximate_value", approximate_value);
        v.field("value", value);
    }
};

// "Template.Calculator", an instruction: a calculation result.
struct Calculator : BoundPayload<Calculator, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Calculator");
    std::shared_ptr<Image> skill_icon;
    Optional<std::string> expression;
    Optional<std::string> result_unit;
    Optional<std::string> approximate_value;  // text, not a number
    Optional<std::string> value;              // text, not a number
    Optional<std::vector<std::shared_ptr<ArithRecord>>> recent_records;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<CalculatorType> calculator_type;
    Optional<std::string> data_source;

    template <class V>
    void fields(V& v) {
        v.field("skill_icon", skill_icon);
        v.field("expression", expression);
        v.field("result_unit", result_unit);
        v.field("approximate_value", approximate_value);
        v.field("value", value);
        v.field("recent_records", recent_records);
        v.field("launcher", launcher);
        v.field("background", background);
        v.field("display", display);
        v.field("calculator_type", calculator_type);
        v.field("data_source", data_source);
    }
};

// One knowledge entry.
struct KnowledgeItem : BoundPayload<KnowledgeItem> {
    static constexpr char LOG_TAG[] = "Template";
    KnowledgeType type{};
    std::string query;
    Optional<std::string> name;
    Optional<std::string> property;  // text, not a list
    Optional<std::string> summary;
    Optional<std::shared_ptr<Image>> image;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("query", query);
        v.field("name", name);
        v.field("property", property);
        v.field("summary", summary);
        v.field("image", image);
    }
};

// "Template.ResolveWords", an event: words to resolve, for their details or more homophones.
struct ResolveWords : BoundPayload<ResolveWords, EventPayload> {
    YELM_PAYLOAD_NAMES("Template", "ResolveWords");
    std::string words;  // one string, not a list
    Optional<std::string> id;
    Optional<ResolveWordsType> type;

    template <class V>
    void fields(V& v) {
        v.field("words", words);
        v.field("id", id);
        v.field("type", type);
    }
};

// "Template.AncientPoem", an instruction: classical poems.
struct AncientPoem : BoundPayload<AncientPoem, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "AncientPoem");
    std::vector<std::shared_ptr<AncientPoemData>> poems;

    template <class V>
    void fields(V& v) {
        v.field("poems", poems);
    }
};

// "Template.KnowledgeInfo", an instruction: a list of knowledge items.
struct KnowledgeInfo : BoundPayload<KnowledgeInfo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "KnowledgeInfo");
    std::vector<std::shared_ptr<KnowledgeItem>> items;
    Optional<std::shared_ptr<Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("skill_icon", skill_icon);
    }
};

// "Template.OralExamination", an instruction: the result of an oral examination.
struct OralExamination : BoundPayload<OralExamination, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "OralExamination");
    Json::Value result;

    template <class V>
    void fields(V& v) {
        v.field("result", result);
    }
};

// "Template.Knowledge", an event: a knowledge type and a count.
struct Knowledge : BoundPayload<Knowledge, EventPayload> {
    YELM_PAYLOAD_NAMES("Template", "Knowledge");
    KnowledgeType type{};
    Optional<int32_t> count;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("count", count);
    }
};

}  // namespace yelm::Template
