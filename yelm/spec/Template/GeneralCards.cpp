#include "yelm/spec/Template/GeneralCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

// The visitor is not named v here: "v" is a field.
template <class V>
void AbstractItem::fields(V& visitor) {
    visitor.field("k", k);
    visitor.field("v", v);
    visitor.field("entity", entity);
}
YELM_TEMPLATE_FIELDS(AbstractItem);

template <class V>
void General::fields(V& v) {
    v.field("title", title);
    v.field("text", text);
    v.field("skill_icon", skill_icon);
    v.field("launcher", launcher);
    v.field("images", images);
    v.field("abstracts", abstracts);
    v.field("type", type);
    v.field("background", background);
    v.field("display", display);
    v.field("ui_type", ui_type, returnZero);
}
YELM_TEMPLATE_FIELDS(General);

template <class V>
void RichText::fields(V& v) {
    v.field("text", text);
    v.field("color", color);
    v.field("bg_color", bg_color);
    v.field("html", html);
}
YELM_TEMPLATE_FIELDS(RichText);

template <class V>
void General2::fields(V& v) {
    v.field("main_title", main_title);
    v.field("sub_titles", sub_titles);
    v.field("texts", texts);
    v.field("skill_icon", skill_icon);
    v.field("launcher", launcher);
    v.field("background", background);
    v.field("display", display);
    v.field("specification", specification);
}
YELM_TEMPLATE_FIELDS(General2);

template <class V>
void ImageCard::fields(V& v) {
    v.field("image", image);
    v.field("title", title);
    v.field("duration", duration);
}
YELM_TEMPLATE_FIELDS(ImageCard);

template <class V>
void DynamicDialogFlow::fields(V& v) {
    v.field("title", title);
    v.field("skill_icon", skill_icon);
}
YELM_TEMPLATE_FIELDS(DynamicDialogFlow);

}  // namespace yelm::Template
