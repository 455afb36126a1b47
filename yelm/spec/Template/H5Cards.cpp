#include "yelm/spec/Template/H5Cards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void H5PageExtraData::fields(V& v) {
    v.field("query", query);
    v.field("text", text);
    v.field("to_speak", to_speak);
}
YELM_TEMPLATE_FIELDS(H5PageExtraData);

template <class V>
void H5Page::fields(V& v) {
    v.field("load_type", load_type);
    v.field("timeout_in_milli", timeout_in_milli);
    v.field("error_prompt", error_prompt);
    v.field("skill_icon", skill_icon);
    v.field("param", param);
    v.field("param_type", param_type);
    v.field("load_url", load_url);
    v.field("load_html", load_html);
    v.field("display", display);
    v.field("secondaries", secondaries);
    v.field("extra_data", extra_data);
    v.field("all_ui_h5", all_ui_h5);
    v.field("source", source);
    v.field("reback", reback);
    v.field("auto_play_audio", auto_play_audio);
}
YELM_TEMPLATE_FIELDS(H5Page);

template <class V>
void H5RefreshCard::fields(V& v) {
    v.field("param_type", param_type);
    v.field("param", param);
    v.field("extra_data", extra_data);
}
YELM_TEMPLATE_FIELDS(H5RefreshCard);

}  // namespace yelm::Template
