// The registered classes of the General namespace. General.Push is the one the push host relays: its
// "instructions" value, whatever JSON it is, goes to the push clients; its "msg_meta" does not.
#pragma once

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/AudioPlayer/PlaybackState.h"
#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/Common/CommonTypes.h"
#include "yelm/spec/Context.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/General/GeneralEnums.h"
#include "yelm/spec/General/GeneralNamespace.h"
#include "yelm/spec/General/GeneralTypes.h"
#include "yelm/spec/Settings/SettingsTypes.h"
#include "yelm/spec/VideoPlayer/VideoPlaybackState.h"

namespace yelm::General {

// ---- Instruction payloads.

struct Push : BoundPayload<Push, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "Push");
    Json::Value instructions;  // any JSON value but null, kept as it came
    Optional<std::shared_ptr<PushMsgMeta>> msg_meta;

    template <class V>
    void fields(V& v) {
        v.field("instructions", instructions);
        v.field("msg_meta", msg_meta);
    }
};

struct CacheResource : BoundPayload<CacheResource, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "CacheResource");
    Json::Value instructions;  // as the push's

    template <class V>
    void fields(V& v) {
        v.field("instructions", instructions);
    }
};

struct Experiment : BoundPayload<Experiment, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "Experiment");
    std::string eid;
    Optional<Common::ExperimentType> type;
    Optional<Json::Value> param;  // null reads as unset

    template <class V>
    void fields(V& v) {
        v.field("eid", eid);
        v.field("type", type);
        v.field("param", param);
    }
};

struct ModeOp : BoundPayload<ModeOp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "ModeOp");
    ModeAction action{};
    ModeType mode{};

    template <class V>
    void fields(V& v) {
        v.field("action", action);
        v.field("mode", mode);
    }
};

struct PickDevice : BoundPayload<PickDevice, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "PickDevice");
    std::string vid;
    std::string pid;

    template <class V>
    void fields(V& v) {
        v.field("vid", vid);
        v.field("pid", pid);
    }
};

struct QueryClientStatus : BoundPayload<QueryClientStatus, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "QueryClientStatus");
    QueryItem item{};

    template <class V>
    void fields(V& v) {
        v.field("item", item);
    }
};

struct SetClientTracker : BoundPayload<SetClientTracker, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "SetClientTracker");
    std::string token;

    template <class V>
    void fields(V& v) {
        v.field("token", token);
    }
};

struct Success : BoundPayload<Success, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "Success");
    std::string id;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
    }
};

struct SwitchTone : BoundPayload<SwitchTone, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "SwitchTone");
    std::string tone_id;
    Optional<std::string> vendor_id;
    Optional<std::string> speaker;
    Optional<std::shared_ptr<Common::UserInfo>> user;

    template <class V>
    void fields(V& v) {
        v.field("tone_id", tone_id);
        v.field("vendor_id", vendor_id);
        v.field("speaker", speaker);
        v.field("user", user);
    }
};

// An instruction without fields.
struct FetchDeviceState : BoundPayload<FetchDeviceState, InstructionPayload> {
    YELM_PAYLOAD_NAMES("General", "FetchDeviceState");
};

// ---- Event payloads.

struct ContextUpdate : BoundPayload<ContextUpdate, EventPayload> {
    YELM_PAYLOAD_NAMES("General", "ContextUpdate");
    Optional<std::string> id;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
    }
};

struct DeviceStateReport : BoundPayload<DeviceStateReport, EventPayload> {
    YELM_PAYLOAD_NAMES("General", "DeviceStateReport");
    Optional<std::shared_ptr<AudioPlayer::PlaybackState>> audio_player_state;
    Optional<std::shared_ptr<VideoPlayer::VideoPlaybackState>> video_player_state;
    Optional<bool> is_idle;

    template <class V>
    void fields(V& v) {
        v.field("audio_player_state", audio_player_state);
        v.field("video_player_state", video_player_state);
        v.field("is_idle", is_idle);
    }
};

struct FetchResource : BoundPayload<FetchResource, EventPayload> {
    YELM_PAYLOAD_NAMES("General", "FetchResource");
    ResourceType type{};
    bool needs_cache = false;
    std::string command;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("needs_cache", needs_cache);
        v.field("command", command);
    }
};

// "create_or_update_items" holds whole context messages. An element that does not build a context stays an
// empty entry (written back as null); only a null element or a non-array fails the field.
bool readContextItems(Optional<std::vector<std::shared_ptr<Context>>>& items, const Json::Value& json);
bool writeContextItems(const Optional<std::vector<std::shared_ptr<Context>>>& items, Json::Value& out);

struct UpdateGlobalContexts : BoundPayload<UpdateGlobalContexts, EventPayload> {
    YELM_PAYLOAD_NAMES("General", "UpdateGlobalContexts");
    Optional<std::vector<std::shared_ptr<Context>>> create_or_update_items;
    Optional<std::vector<std::shared_ptr<ContextDeleteItem>>> delete_items;

    template <class V>
    void fields(V& v) {
        v.custom("create_or_update_items", create_or_update_items, readContextItems, writeContextItems);
        v.field("delete_items", delete_items);
    }
};

// ---- Context payloads.

struct RequestState : BoundPayload<RequestState, ContextPayload> {
    YELM_PAYLOAD_NAMES("General", "RequestState");
    Optional<std::string> origin;
    Optional<std::string> tts_vendor;
    Optional<std::shared_ptr<Settings::ClientInfo>> client_info;
    Optional<bool> is_init_wakeup;
    Optional<std::string> speaker;
    Optional<bool> executing_device_picking;

    template <class V>
    void fields(V& v) {
        v.field("origin", origin);
        v.field("tts_vendor", tts_vendor);
        v.field("client_info", client_info);
        v.field("is_init_wakeup", is_init_wakeup);
        v.field("speaker", speaker);
        v.field("executing_device_picking", executing_device_picking);
    }
};

struct ThirdPartyWakeupState : BoundPayload<ThirdPartyWakeupState, ContextPayload> {
    YELM_PAYLOAD_NAMES("General", "ThirdPartyWakeupState");
    std::string encrypted_user_info;
    std::string activity_id;
    std::string wakeup_id;

    template <class V>
    void fields(V& v) {
        v.field("encrypted_user_info", encrypted_user_info);
        v.field("activity_id", activity_id);
        v.field("wakeup_id", wakeup_id);
    }
};

// A context without fields.
struct RenewSession : BoundPayload<RenewSession, ContextPayload> {
    YELM_PAYLOAD_NAMES("General", "RenewSession");
};

}  // namespace yelm::General
