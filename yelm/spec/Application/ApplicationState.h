// The device's settings and user state, reported as contexts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Application/ApplicationEnums.h"
#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Application {

// ---- Nested value types of State.

// A voice tone the device supports.
struct ToneInfo : BoundPayload<ToneInfo> {
    static constexpr char LOG_TAG[] = "Application";
    std::string id;
    Gender type{};
    ToneName name{};

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("type", type);
        v.field("name", name);
    }
};

struct SwitchStatus : BoundPayload<SwitchStatus> {
    static constexpr char LOG_TAG[] = "Application";
    SwitchName name{};
    bool enabled = false;

    template <class V>
    void fields(V& v) {
        v.field("name", name, returnZero);
        v.field("enabled", enabled);
    }
};

struct AppState : BoundPayload<AppState> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<bool> support_smart_app;

    template <class V>
    void fields(V& v) {
        v.field("support_smart_app", support_smart_app);
    }
};

// The state of the home-device platform.
struct ZUBOState : BoundPayload<ZUBOState> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<ExecuteMode> execute_mode;

    template <class V>
    void fields(V& v) {
        v.field("execute_mode", execute_mode);
    }
};

struct UserVipState : BoundPayload<UserVipState> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<VipType> vip_type;
    Optional<bool> is_valid;

    template <class V>
    void fields(V& v) {
        v.field("vip_type", vip_type);
        v.field("is_valid", is_valid);
    }
};

struct UserState : BoundPayload<UserState> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<std::vector<std::shared_ptr<UserVipState>>> user_vip_states;

    template <class V>
    void fields(V& v) {
        v.field("user_vip_states", user_vip_states);
    }
};

// The content providers.
struct CpState : BoundPayload<CpState> {
    static constexpr char LOG_TAG[] = "Application";
    std::vector<std::string> cps;
    CpLevel cp_level{};

    template <class V>
    void fields(V& v) {
        v.field("cps", cps);
        v.field("cp_level", cp_level);
    }
};

struct PrivacySetting : BoundPayload<PrivacySetting> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<bool> smart_travel;

    template <class V>
    void fields(V& v) {
        v.field("smart_travel", smart_travel);
    }
};

struct LockScreenFunctionSwitch : BoundPayload<LockScreenFunctionSwitch> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<bool> query_alarm;

    template <class V>
    void fields(V& v) {
        v.field("query_alarm", query_alarm);
    }
};

struct WakeupSetting : BoundPayload<WakeupSetting> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<bool> is_request_sound_off;

    template <class V>
    void fields(V& v) {
        v.field("is_request_sound_off", is_request_sound_off);
    }
};

// The user's menstrual-cycle dates.
struct MenstrualData : BoundPayload<MenstrualData> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<int64_t> period_begin_timestamp;
    Optional<int64_t> period_end_timestamp;
    Optional<int64_t> predict_period_begin_timestamp;
    Optional<int64_t> predict_period_end_timestamp;

    template <class V>
    void fields(V& v) {
        v.field("period_begin_timestamp", period_begin_timestamp);
        v.field("period_end_timestamp", period_end_timestamp);
        v.field("predict_period_begin_timestamp", predict_period_begin_timestamp);
        v.field("predict_period_end_timestamp", predict_period_end_timestamp);
    }
};

// ---- Context payloads.

// Every part is optional: {} reads, and a new object writes {}.
struct State : BoundPayload<State, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "State");
    Optional<bool> screening_on;
    Optional<bool> parental_control_mode;
    Optional<std::vector<std::shared_ptr<ToneInfo>>> support_tones;
    Optional<std::string> current_tone_id;
    Optional<std::string> current_music_player_pkg;
    Optional<std::string> current_music_player_version;
    Optional<bool> enable_screening;
    Optional<bool> use_trip_app_data;
    Optional<bool> shutoff_timer;
    Optional<std::string> current_tone_vendor_id;
    Optional<bool> showing_bottom_capture;
    Optional<std::vector<std::shared_ptr<SwitchStatus>>> switch_status;
    Optional<std::shared_ptr<AppState>> app_state;
    Optional<std::shared_ptr<ZUBOState>> zubo_state;
    Optional<std::shared_ptr<UserState>> user_state;
    Optional<std::shared_ptr<CpState>> cp_state;
    Optional<std::shared_ptr<PrivacySetting>> privacy_setting;
    Optional<std::shared_ptr<LockScreenFunctionSwitch>> lock_screen_switch;
    Optional<bool> is_avatar_open;
    Optional<std::shared_ptr<WakeupSetting>> wakeup;

    template <class V>
    void fields(V& v) {
        v.field("screening_on", screening_on);
        v.field("parental_control_mode", parental_control_mode);
        v.field("support_tones", support_tones);
        v.field("current_tone_id", current_tone_id);
        v.field("current_music_player_pkg", current_music_player_pkg);
        v.field("current_music_player_version", current_music_player_version);
        v.field("enable_screening", enable_screening);
        v.field("use_trip_app_data", use_trip_app_data);
        v.field("shutoff_timer", shutoff_timer);
        v.field("current_tone_vendor_id", current_tone_vendor_id);
        v.field("showing_bottom_capture", showing_bottom_capture);
        v.field("switch_status", switch_status);
        v.field("app_state", app_state);
        v.field("zubo_state", zubo_state);
        v.field("user_state", user_state);
        v.field("cp_state", cp_state);
        v.field("privacy_setting", privacy_setting);
        v.field("lock_screen_switch", lock_screen_switch);
        v.field("is_avatar_open", is_avatar_open);
        v.field("wakeup", wakeup);
    }
};

struct VoiceWakeupState : BoundPayload<VoiceWakeupState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "VoiceWakeupState");
    Optional<WakeupType> type;
    Optional<bool> is_open;
    Optional<int64_t> last_close_time;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("is_open", is_open);
        v.field("last_close_time", last_close_time);
    }
};

struct PersonalState : BoundPayload<PersonalState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "PersonalState");
    Optional<std::shared_ptr<MenstrualData>> menstrual;

    template <class V>
    void fields(V& v) {
        v.field("menstrual", menstrual);
    }
};

struct ResourceInfo : BoundPayload<ResourceInfo, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "ResourceInfo");
    Optional<bool> need_paid_resource;

    template <class V>
    void fields(V& v) {
        v.field("need_paid_resource", need_paid_resource);
    }
};

}  // namespace yelm::Application
