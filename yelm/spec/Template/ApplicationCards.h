// The application card, card attachments, the assistant shortcut and the message card.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Nlp/NlpPayloads.h"
#include "yelm/spec/Template/AppEntity.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"

namespace yelm::Template {

YELM_ENUM(AttachmentType, attachmentType, "FEEDBACK", "ADS")
YELM_ENUM(SendType, sendType, "SINGLE", "GROUP")
YELM_ENUM(SendDeviceType, sendDeviceType, "FAMILY", "PERSONAL")
YELM_ENUM(SendDeviceCategory, sendDeviceCategory, "PHONE", "SOUNDBOX", "TV")

// "Template.Application", an instruction: a card of applications.
struct Application : BoundPayload<Application, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Application");
    std::shared_ptr<Image> skill_icon;
    std::vector<std::shared_ptr<AppEntity>> apps;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::vector<std::shared_ptr<AppEntity>>> recommend_apps;

    template <class V>
    void fields(V& v) {
        v.field("skill_icon", skill_icon);
        v.field("apps", apps);
        v.field("background", background);
        v.field("display", display);
        v.field("recommend_apps", recommend_apps);
    }
};

// A feedback prompt with like and dislike choices.
struct FeedbackAttachment : BoundPayload<FeedbackAttachment> {
    static constexpr char LOG_TAG[] = "Template";
    std::string prompt;
    std::string like;
    std::string dislike_response;
    Optional<std::string> dislike;
    Optional<std::string> like_response;
    Optional<std::vector<std::string>> dislike_reasons;

    template <class V>
    void fields(V& v) {
        v.field("prompt", prompt);
        v.field("like", like);
        v.field("dislike_response", dislike_response);
        v.field("dislike", dislike);
        v.field("like_response", like_response);
        v.field("dislike_reasons", dislike_reasons);
    }
};

// An advertisement.
struct AdsAttachment : BoundPayload<AdsAttachment> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Image> image;
    std::shared_ptr<Launcher> img_launcher;
    std::string tag;

    template <class V>
    void fields(V& v) {
        v.field("image", image);
        v.field("img_launcher", img_launcher);
        v.field("tag", tag);
    }
};

// "Template.Attachment", an instruction: an attachment to a card; its "type" says which of the two optional
// objects it carries.
struct Attachment : BoundPayload<Attachment, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Attachment");
    std::string id;
    AttachmentType type{};
    Optional<std::shared_ptr<FeedbackAttachment>> feedback;
    Optional<std::shared_ptr<AdsAttachment>> ads;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("type", type);
        v.field("feedback", feedback);
        v.field("ads", ads);
    }
};

// The colours of a shortcut, each given as text.
struct AIShortcutColor : BoundPayload<AIShortcutColor> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> for_text;
    Optional<std::string> for_bg;
    Optional<std::string> for_border;
    Optional<std::string> for_icon_border;

    template <class V>
    void fields(V& v) {
        v.field("for_text", for_text);
        v.field("for_bg", for_bg);
        v.field("for_border", for_border);
        v.field("for_icon_border", for_icon_border);
    }
};

// "Template.AIShortcut", an instruction: an assistant shortcut.
struct AIShortcut : BoundPayload<AIShortcut, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "AIShortcut");
    std::string pkg_name;
    std::string text;
    std::shared_ptr<Image> icon;
    std::shared_ptr<Nlp::InvokeNlpRequest> invoke_nlp_request;
    Optional<std::shared_ptr<Image>> bg_image;
    Optional<std::shared_ptr<AIShortcutColor>> color;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("text", text);
        v.field("icon", icon);
        v.field("invoke_nlp_request", invoke_nlp_request);
        v.field("bg_image", bg_image);
        v.field("color", color);
    }
};

// "Template.Message", an instruction: a message from another device.
struct Message : BoundPayload<Message, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Message");
    SendType send_type{};
    SendDeviceType send_device_type{};
    SendDeviceCategory send_device_category{};
    Optional<std::string> asr_text;
    Optional<std::string> room_name;
    Optional<std::string> device_name;
    Optional<std::string> home_name;
    Optional<std::string> home_id;
    Optional<std::string> room_id;
    Optional<std::string> sender_device_id;
    Optional<std::shared_ptr<Image>> family_avatar;
    Optional<std::shared_ptr<Image>> personal_avatar;

    template <class V>
    void fields(V& v) {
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
};

}  // namespace yelm::Template
