#include "yelm/spec/Template/ButtonCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void SingleButton::fields(V& v) {
    v.field("button", button);
    v.field("skill_icon", skill_icon);
}
YELM_TEMPLATE_FIELDS(SingleButton);

template <class V>
void TouchBar::fields(V& v) {
    v.field("title", title);
    v.field("button", button);
    v.field("skill_icon", skill_icon);
}
YELM_TEMPLATE_FIELDS(TouchBar);

template <class V>
void ConfirmCancelBox::fields(V& v) {
    v.field("text", text);
    v.field("confirm", confirm);
    v.field("cancel", cancel);
}
YELM_TEMPLATE_FIELDS(ConfirmCancelBox);

template <class V>
void EmojiConfig::fields(V& v) {
    v.field("url", url);
    v.field("duration_in_ms", duration_in_ms);
    v.field("speed", speed);
    v.field("interpolator", interpolator);
}
YELM_TEMPLATE_FIELDS(EmojiConfig);

template <class V>
void AnimationConfig::fields(V& v) {
    v.field("url", url);
}
YELM_TEMPLATE_FIELDS(AnimationConfig);

template <class V>
void Toast::fields(V& v) {
    v.field("text", text);
    v.field("query", query);
    v.field("training", training);
    v.field("image", image);
    v.field("background", background);
    v.field("display", display);
    v.field("position", position, returnZero);
    v.field("emoji", emoji);
    v.field("animation", animation);
}
YELM_TEMPLATE_FIELDS(Toast);

}  // namespace yelm::Template
