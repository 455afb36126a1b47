// Small payloads of the assistant screen: the avatar, the capture guide, the camera's mode, the encyclopaedia
// events, advertising tracking and the bonus assistant.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Application/ApplicationEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/WikiEvent.h"

namespace yelm::Application {

// ---- Nested value types.

// Tracking data of one advertisement.
struct AdsTrackInfo : BoundPayload<AdsTrackInfo> {
    static constexpr char LOG_TAG[] = "Application";
    std::string extra;
    std::vector<std::string> view_monitor_urls;   // to call when the advertisement is shown
    std::vector<std::string> click_monitor_urls;  // to call when it is clicked
    Optional<std::string> id;
    Optional<AdsTrackType> type;  // where the advertisement is shown

    template <class V>
    void fields(V& v) {
        v.field("extra", extra);
        v.field("view_monitor_urls", view_monitor_urls);
        v.field("click_monitor_urls", click_monitor_urls);
        v.field("id", id);
        v.field("type", type);
    }
};

// ---- Instruction payloads.

struct AdsInfo : BoundPayload<AdsInfo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "AdsInfo");
    Optional<std::vector<std::shared_ptr<AdsTrackInfo>>> track_info;

    template <class V>
    void fields(V& v) {
        v.field("track_info", track_info);
    }
};

struct DisplayAvatar : BoundPayload<DisplayAvatar, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "DisplayAvatar");
    std::string action;

    template <class V>
    void fields(V& v) {
        v.field("action", action);
    }
};

struct DisplayAvatarV2 : BoundPayload<DisplayAvatarV2, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "DisplayAvatarV2");
    Optional<std::string> action;
    Optional<std::string> portrait;

    template <class V>
    void fields(V& v) {
        v.field("action", action);
        v.field("portrait", portrait);
    }
};

struct QueryBonusAssistant : BoundPayload<QueryBonusAssistant, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "QueryBonusAssistant");
    std::string directive;

    template <class V>
    void fields(V& v) {
        v.field("directive", directive);
    }
};

struct SetBonusAssistantProperty : BoundPayload<SetBonusAssistantProperty, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "SetBonusAssistantProperty");
    std::string name;
    std::string value;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("value", value);
    }
};

struct ShowBottomCapture : BoundPayload<ShowBottomCapture, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "ShowBottomCapture");
    Optional<std::string> guide;

    template <class V>
    void fields(V& v) {
        v.field("guide", guide);
    }
};

// ---- Event payloads.

// BaikeEvent and PersonEvent share this layout: the display template's encyclopaedia event.
template <class Self>
struct WikiDataEvent : BoundPayload<Self, EventPayload> {
    Optional<std::shared_ptr<Template::WikiEvent>> wiki_data;

    template <class V>
    void fields(V& v) {
        v.field("wiki_data", wiki_data);
    }
};

struct BaikeEvent : WikiDataEvent<BaikeEvent> {
    YELM_PAYLOAD_NAMES("Application", "BaikeEvent");
};

struct PersonEvent : WikiDataEvent<PersonEvent> {
    YELM_PAYLOAD_NAMES("Application", "PersonEvent");
};

// ---- Context payloads.

struct CameraState : BoundPayload<CameraState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "CameraState");
    CameraModule module{};
    CameraLens lens{};

    template <class V>
    void fields(V& v) {
        v.field("module", module);
        v.field("lens", lens);
    }
};

}  // namespace yelm::Application
