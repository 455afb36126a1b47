// The payload classes of the Notification namespace: a notification banner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Notification/NotificationNamespace.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"

namespace yelm::Notification {

// The buttons of the banner.
struct GeneralUIAction : BoundPayload<GeneralUIAction> {
    static constexpr char LOG_TAG[] = "Notification";
    bool enable_back = false;
    bool enable_confirm = false;
    Optional<std::shared_ptr<Template::Launcher>> confirm_action;  // what the confirm button starts

    template <class V>
    void fields(V& v) {
        v.field("enable_back", enable_back);
        v.field("enable_confirm", enable_confirm);
        v.field("confirm_action", confirm_action);
    }
};

// "Notification.General", an instruction: a banner with a channel name, a message and a guide text.
struct General : BoundPayload<General, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Notification", "General");
    std::string channel_name;
    std::string message;
    std::string guide;
    int64_t duration = 0;
    std::shared_ptr<Template::Image> logo;
    std::shared_ptr<GeneralUIAction> action;
    Optional<std::string> secondary_message;
    Optional<std::shared_ptr<Template::Image>> image;

    template <class V>
    void fields(V& v) {
        v.field("channel_name", channel_name);
        v.field("message", message);
        v.field("guide", guide);
        v.field("duration", duration);
        v.field("logo", logo);
        v.field("action", action);
        v.field("secondary_message", secondary_message);
        v.field("image", image);
    }
};

}  // namespace yelm::Notification
