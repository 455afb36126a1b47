#include "yelm/spec/Template/ApplicationCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void Application::fields(V& v) {
    v.field("skill_icon", skill_icon);
    v.field("apps", apps);
    v.field("background", background);
    v.field("display", display);
    v.field("recommend_apps", recommend_apps);
}
YELM_TEMPLATE_FIELDS(Application);

template <class V>
void FeedbackAttachment::fields(V& v) {
    v.field("prompt", prompt);
    v.field("like", like);
    v.field("dislike_response", dislike_response);
    v.field("dislike", dislike);
    v.field("like_response", like_response);
    v.field("dislike_reasons", dislike_reasons);
}
YELM_TEMPLATE_FIELDS(FeedbackAttachment);

template <class V>
void AdsAttachment::fields(V& v) {
    v.field("image", image);
    v.field("img_launcher", img_launcher);
    v.field("tag", tag);
}
YELM_TEMPLATE_FIELDS(AdsAttachment);

template <class V>
void Attachment::fields(V& v) {
    v.field("id", id);
    v.field("type", type);
    v.field("feedback", feedback);
    v.field("ads", ads);
}
YELM_TEMPLATE_FIELDS(Attachment);

template <class V>
void AIShortcutColor::fields(V& v) {
    v.field("for_text", for_text);
    v.field("for_bg", for_bg);
    v.field("for_border", for_border);
    v.field("for_icon_border", for_icon_border);
}
YELM_TEMPLATE_FIELDS(AIShortcutColor);

template <class V>
void AIShortcut::fields(V& v) {
    v.field("pkg_name", pkg_name);
    v.field("text", text);
    v.field("icon", icon);
    v.field("invoke_nlp_request", invoke_nlp_request);
    v.field("bg_image", bg_image);
    v.field("color", color);
}
YELM_TEMPLATE_FIELDS(AIShortcut);

template <class V>
void Message::fields(V& v) {
    v.field("send_type", send_type);
    v.field("send_device_type", send_device_type);
    v.field("send_device_category", send_device_category);
    v.field("asr_text", asr_text);
    v.field("room_name", room_name);
    v.field("device_name", device_name);
    v.field("home_name", home_name);
    v.field("home_id", home_id);
    v.field("room_id", room_id);
    v.field("sender_device_id", sender_device_id);
    v.field("family_avatar", family_avatar);
    v.field("personal_avatar", personal_avatar);
}
YELM_TEMPLATE_FIELDS(Message);

}  // namespace yelm::Template
