#include "yelm/spec/Template/DisplayControlCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void Query::fields(V& v) {
    v.field("text", text);
}
YELM_TEMPLATE_FIELDS(Query);

template <class V>
void ShowOneCard::fields(V& v) {
    v.field("display_type", display_type);
}
YELM_TEMPLATE_FIELDS(ShowOneCard);

template <class V>
void SetDisplayProperty::fields(V& v) {
    v.field("duration_in_ms", duration_in_ms);
    v.field("wakeup_ball_duration", wakeup_ball_duration);
}
YELM_TEMPLATE_FIELDS(SetDisplayProperty);

template <class V>
void AdjustProgress::fields(V& v) {
    v.field("title", title);
    v.field("skill_icon", skill_icon);
    v.field("left_icon", left_icon);
    v.field("right_icon", right_icon);
    v.field("launcher", launcher);
    v.field("target", target);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(AdjustProgress);

template <class V>
void SceneGroup::fields(V& v) {
    v.field("instructions", instructions);
    v.field("name", name);
}
YELM_TEMPLATE_FIELDS(SceneGroup);

template <class V>
void Scenes::fields(V& v) {
    v.field("groups", groups);
    v.field("display", display);
    v.field("skill_icon", skill_icon);
}
YELM_TEMPLATE_FIELDS(Scenes);

template <class V>
void Details::fields(V& v) {
    v.field("id", id);
}
YELM_TEMPLATE_FIELDS(Details);

template <class V>
void EntityInfo::fields(V& v) {
    v.field("id", id);
}
YELM_TEMPLATE_FIELDS(EntityInfo);

}  // namespace yelm::Template
