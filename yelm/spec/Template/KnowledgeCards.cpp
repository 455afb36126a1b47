#include "yelm/spec/Template/KnowledgeCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void AncientPoemData::fields(V& v) {
    v.field("name", name);
    v.field("authors", authors);
    v.field("verse", verse);
    v.field("audio_id", audio_id);
    v.field("dynasty", dynasty);
    v.field("meaning", meaning);
}
YELM_TEMPLATE_FIELDS(AncientPoemData);

template <class V>
void ArithRecord::fields(V& v) {
    v.field("expression", expression);
    v.field("result_unit", result_unit);
    v.field("approximate_value", approximate_value);
    v.field("value", value);
}
YELM_TEMPLATE_FIELDS(ArithRecord);

template <class V>
void Calculator::fields(V& v) {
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
YELM_TEMPLATE_FIELDS(Calculator);

template <class V>
void KnowledgeItem::fields(V& v) {
    v.field("type", type);
    v.field("query", query);
    v.field("name", name);
    v.field("property", property);
    v.field("summary", summary);
    v.field("image", image);
}
YELM_TEMPLATE_FIELDS(KnowledgeItem);

template <class V>
void ResolveWords::fields(V& v) {
    v.field("words", words);
    v.field("id", id);
    v.field("type", type);
}
YELM_TEMPLATE_FIELDS(ResolveWords);

template <class V>
void AncientPoem::fields(V& v) {
    v.field("poems", poems);
}
YELM_TEMPLATE_FIELDS(AncientPoem);

template <class V>
void KnowledgeInfo::fields(V& v) {
    v.field("items", items);
    v.field("skill_icon", skill_icon);
}
YELM_TEMPLATE_FIELDS(KnowledgeInfo);

template <class V>
void OralExamination::fields(V& v) {
    v.field("result", result);
}
YELM_TEMPLATE_FIELDS(OralExamination);

template <class V>
void Knowledge::fields(V& v) {
    v.field("type", type);
    v.field("count", count);
}
YELM_TEMPLATE_FIELDS(Knowledge);

}  // namespace yelm::Template
