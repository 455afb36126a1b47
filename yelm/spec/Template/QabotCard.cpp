#include "yelm/spec/Template/QabotCard.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void VideoSource::fields(V& v) {
    v.field("id", id);
    v.field("width_in_pixel", width_in_pixel);
    v.field("height_in_pixel", height_in_pixel);
    v.field("authentication", authentication);
    v.field("token", token);
    v.field("md5", md5);
}
YELM_TEMPLATE_FIELDS(VideoSource);

template <class V>
void VideoSnapshot::fields(V& v) {
    v.field("cover", cover);
    v.field("title", title);
    v.field("pause_icon", pause_icon);
    v.field("launcher", launcher);
    v.field("source", source);
}
YELM_TEMPLATE_FIELDS(VideoSnapshot);

template <class V>
void ClickAlbum::fields(V& v) {
    v.field("images", images);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(ClickAlbum);

template <class V>
void QabotParagraph::fields(V& v) {
    v.field("title", title);
    v.field("content", content);
    v.field("image", image);
}
YELM_TEMPLATE_FIELDS(QabotParagraph);

template <class V>
void QabotParagraphs::fields(V& v) {
    v.field("type", type);
    v.field("paragraphs", paragraphs);
    v.field("head", head);
    v.field("tail", tail);
}
YELM_TEMPLATE_FIELDS(QabotParagraphs);

template <class V>
void Qabot::fields(V& v) {
    v.field("type", type);
    v.field("title", title);
    v.field("videoSnapshot", videoSnapshot);
    v.field("images", images);
    v.field("launcher", launcher);
    v.field("paragraphs", paragraphs);
    v.field("abstracts", abstracts);
    v.field("text", text);
    v.field("skill_icon", skill_icon);
    v.field("display", display);
    v.field("image_type", image_type);
}
YELM_TEMPLATE_FIELDS(Qabot);

}  // namespace yelm::Template
