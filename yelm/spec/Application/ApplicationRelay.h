// Moving playing content between the devices of a home, sharing, and a few single device actions.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Application/ApplicationEnums.h"
#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Application {

// ---- Nested value types.

// One device that can take relayed audio.
struct VantcastAudioRelayDevice : BoundPayload<VantcastAudioRelayDevice> {
    static constexpr char LOG_TAG[] = "Application";
    std::string uid;
    std::string zubo_did;  // the device's identifier on the home-device platform
    RelayDeviceStatus status{};
    Optional<std::string> name;
    Optional<std::string> house_id;
    Optional<std::string> room_id;
    Optional<std::string> room_name;
    Optional<std::string> alias;
    Optional<std::string> room_alias;
    Optional<std::string> mac;

    template <class V>
    void fields(V& v) {
        v.field("uid", uid);
        v.field("zubo_did", zubo_did);
        v.field("status", status);
        v.field("name", name);
        v.field("house_id", house_id);
        v.field("room_id", room_id);
        v.field("room_name", room_name);
        v.field("alias", alias);
        v.field("room_alias", room_alias);
        v.field("mac", mac);
    }
};

// VantcastAudioRelayParam and ReportRelayDevices share this layout.
template <class Self, class Kind>
struct RelayDevices : BoundPayload<Self, Kind> {
    std::vector<std::shared_ptr<VantcastAudioRelayDevice>> devices;

    template <class V>
    void fields(V& v) {
        v.field("devices", devices);
    }
};

struct VantcastAudioRelayParam : RelayDevices<VantcastAudioRelayParam, Payload> {
    static constexpr char LOG_TAG[] = "Application";
};

struct ShareStyle : BoundPayload<ShareStyle> {
    static constexpr char LOG_TAG[] = "Application";
    ShareStyleType type{};
    Optional<std::string> title;
    Optional<std::string> description;
    Optional<std::string> pic_url;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("title", title);
        v.field("description", description);
        v.field("pic_url", pic_url);
    }
};

// ---- Instruction payloads.

// Relays video, audio or a video call from one device type to another.
struct RelayContent : BoundPayload<RelayContent, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "RelayContent");
    RelayType type{};
    Optional<Common::DeviceType> from_device;
    Optional<Common::DeviceType> to_device;
    Optional<std::shared_ptr<VantcastAudioRelayParam>> audio_relay_param;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("from_device", from_device);
        v.field("to_device", to_device);
        v.field("audio_relay_param", audio_relay_param);
    }
};

struct StopRelayContent : BoundPayload<StopRelayContent, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "StopRelayContent");
};

struct WholeHousePlay : BoundPayload<WholeHousePlay, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "WholeHousePlay");
};

struct Share : BoundPayload<Share, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "Share");
    ShareType type{};
    Json::Value params;  // any JSON value but null
    std::shared_ptr<ShareStyle> style;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("params", params);
        v.field("style", style);
    }
};

struct Vibrate : BoundPayload<Vibrate, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "Vibrate");
    int64_t duration_in_ms = 0;

    template <class V>
    void fields(V& v) {
        v.field("duration_in_ms", duration_in_ms);
    }
};

struct SwitchTimeFormat : BoundPayload<SwitchTimeFormat, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "SwitchTimeFormat");
    Common::TimeFormat format{};

    template <class V>
    void fields(V& v) {
        v.field("format", format);
    }
};

// ---- Event payloads.

// The audio-relay devices the device can see.
struct ReportRelayDevices : RelayDevices<ReportRelayDevices, EventPayload> {
    YELM_PAYLOAD_NAMES("Application", "ReportRelayDevices");
};

struct CancelUserDeviceExecution : BoundPayload<CancelUserDeviceExecution, EventPayload> {
    YELM_PAYLOAD_NAMES("Application", "CancelUserDeviceExecution");
};

// A translation request from the device's translation screen.
struct Translation : BoundPayload<Translation, EventPayload> {
    YELM_PAYLOAD_NAMES("Application", "Translation");
    std::string src_lang;
    std::string target_lang;
    std::string text;
    std::vector<std::string> support_lang;
    Optional<TranslationType> type;
    Optional<std::string> backup;

    template <class V>
    void fields(V& v) {
        v.field("src_lang", src_lang);
        v.field("target_lang", target_lang);
        v.field("text", text);
        v.field("support_lang", support_lang);
        v.field("type", type);
        v.field("backup", backup);
    }
};

struct GenerateSpeak : BoundPayload<GenerateSpeak, EventPayload> {
    YELM_PAYLOAD_NAMES("Application", "GenerateSpeak");
    Optional<std::string> text;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
    }
};

}  // namespace yelm::Application
