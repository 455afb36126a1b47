// The payload classes of the System namespace: the client's acknowledgement, the cloud's keep-alive and error
// instructions, device-control instructions, client events, and the contexts that describe the device.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/System/SystemEnums.h"
#include "yelm/spec/System/SystemNamespace.h"

namespace yelm::System {

// ---- Nested value types of the device-state context.

struct LockedScreenOps : BoundPayload<LockedScreenOps> {
    static constexpr char LOG_TAG[] = "System";
    Optional<bool> call;
    Optional<bool> device_control;

    template <class V>
    void fields(V& v) {
        v.field("call", call);
        v.field("device_control", device_control);
    }
};

struct DeviceScreen : BoundPayload<DeviceScreen> {
    static constexpr char LOG_TAG[] = "System";
    Optional<bool> locked;
    Optional<int32_t> brightness;
    Optional<std::shared_ptr<LockedScreenOps>> locked_ops;
    Optional<bool> screen_lock;

    template <class V>
    void fields(V& v) {
        v.field("locked", locked);
        v.field("brightness", brightness);
        v.field("locked_ops", locked_ops);
        v.field("screen_lock", screen_lock);
    }
};

struct DeviceVolume : BoundPayload<DeviceVolume> {
    static constexpr char LOG_TAG[] = "System";
    Optional<int32_t> media;
    Optional<int32_t> voice_assistant;

    template <class V>
    void fields(V& v) {
        v.field("media", media);
        v.field("voice_assistant", voice_assistant);
    }
};

struct BluetoothDeviceElectricInfo : BoundPayload<BluetoothDeviceElectricInfo> {
    static constexpr char LOG_TAG[] = "System";
    Optional<ElectricType> electric_type;
    Optional<int32_t> electric_value;
    Optional<std::string> electri_unit;  // the cloud's spelling

    template <class V>
    void fields(V& v) {
        v.field("electric_type", electric_type);
        v.field("electric_value", electric_value);
        v.field("electri_unit", electri_unit);
    }
};

// Not registered, although it has name constants.
struct BluetoothDeviceInfo : BoundPayload<BluetoothDeviceInfo> {
    YELM_PAYLOAD_NAMES("System", "BluetoothDeviceInfo");
    Optional<std::string> classic_address;
    Optional<std::string> ble_address;
    Optional<ConnectState> connect_state;
    Optional<std::string> device_name;
    Optional<std::string> icon_url;
    Optional<std::vector<std::shared_ptr<BluetoothDeviceElectricInfo>>> electric_infos;
    Optional<BluetoothDeviceType> device_type;

    template <class V>
    void fields(V& v) {
        v.field("classic_address", classic_address);
        v.field("ble_address", ble_address);
        v.field("connect_state", connect_state);
        v.field("device_name", device_name);
        v.field("icon_url", icon_url);
        v.field("electric_infos", electric_infos);
        v.field("device_type", device_type);
    }
};

// ---- Instruction payloads.

struct Abort : BoundPayload<Abort, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "Abort");
    std::string reason;

    template <class V>
    void fields(V& v) {
        v.field("reason", reason);
    }
};

struct AutoLock : BoundPayload<AutoLock, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "AutoLock");
    Optional<int32_t> delay;

    template <class V>
    void fields(V& v) {
        v.field("delay", delay);
    }
};

struct ChangeVoiceAssistantLogo : BoundPayload<ChangeVoiceAssistantLogo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "ChangeVoiceAssistantLogo");
    std::string name;
    std::string sha1;
    std::string url;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("sha1", sha1);
        v.field("url", url);
    }
};

struct EnvSwitch : BoundPayload<EnvSwitch, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "EnvSwitch");
    Env env{};

    template <class V>
    void fields(V& v) {
        v.field("env", env);
    }
};

// The cloud's error report; it stops in the engine.
struct Exception : BoundPayload<Exception, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "Exception");
    int32_t code = 0;
    std::string message;
    int32_t http_status_code = 0;
    Optional<std::string> id;

    template <class V>
    void fields(V& v) {
        v.field("code", code);
        v.field("message", message);
        v.field("http_status_code", http_status_code);
        v.field("id", id);
    }
};

// Acknowledged with a System.Ack carrying the same id and type.
struct Ping : BoundPayload<Ping, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "Ping");
    std::string id;
    std::string type;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("type", type);
    }
};

struct Power : BoundPayload<Power, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "Power");
    PowerOperation operation{};
    Optional<int32_t> delay;
    Optional<bool> confirmation;
    Optional<std::string> bluetooth_mac;

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
        v.field("delay", delay);
        v.field("confirmation", confirmation);
        v.field("bluetooth_mac", bluetooth_mac);
    }
};

struct SetKeluDatabase : BoundPayload<SetKeluDatabase, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "SetKeluDatabase");
    std::string database_name;
    std::string property_name;
    PropertyType property_type{};
    std::string property_value;  // the value as text, whatever its property type

    template <class V>
    void fields(V& v) {
        v.field("database_name", database_name);
        v.field("property_name", property_name);
        v.field("property_type", property_type);
        v.field("property_value", property_value);
    }
};

// The same layout as Common::PropItem.
struct SetProperty : BoundPayload<SetProperty, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "SetProperty");
    std::string name;
    std::string value;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("value", value);
    }
};

struct Sleep : BoundPayload<Sleep, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "Sleep");
    int32_t duration = 0;

    template <class V>
    void fields(V& v) {
        v.field("duration", duration);
    }
};

struct SwitchKeluDatabase : BoundPayload<SwitchKeluDatabase, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "SwitchKeluDatabase");
    std::string database_name;
    std::string property_name;
    PropertyType property_type{};
    Optional<std::string> default_value;

    template <class V>
    void fields(V& v) {
        v.field("database_name", database_name);
        v.field("property_name", property_name);
        v.field("property_type", property_type);
        v.field("default_value", default_value);
    }
};

struct TruncationNotification : BoundPayload<TruncationNotification, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "TruncationNotification");
    int32_t received_bytes = 0;
    bool received_stream_finished = false;

    template <class V>
    void fields(V& v) {
        v.field("received_bytes", received_bytes);
        v.field("received_stream_finished", received_stream_finished);
    }
};

// Instructions without fields.
struct CheckScreenUnlocked : BoundPayload<CheckScreenUnlocked, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "CheckScreenUnlocked");
};
struct FileStoreFailedNotification : BoundPayload<FileStoreFailedNotification, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "FileStoreFailedNotification");
};
struct Heartbeat : BoundPayload<Heartbeat, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "Heartbeat");
};
struct LockScreen : BoundPayload<LockScreen, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "LockScreen");
};
struct Pong : BoundPayload<Pong, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "Pong");
};
struct ReportPhoneLag : BoundPayload<ReportPhoneLag, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "ReportPhoneLag");
};
struct UnlockScreen : BoundPayload<UnlockScreen, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "UnlockScreen");
};
struct UpgradeRom : BoundPayload<UpgradeRom, InstructionPayload> {
    YELM_PAYLOAD_NAMES("System", "UpgradeRom");
};

// ---- Event payloads.

// The engine's acknowledgement of an instruction.
struct Ack : BoundPayload<Ack, EventPayload> {
    YELM_PAYLOAD_NAMES("System", "Ack");
    std::string id;
    std::string type;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("type", type);
    }
};

struct PhoneLag : BoundPayload<PhoneLag, EventPayload> {
    YELM_PAYLOAD_NAMES("System", "PhoneLag");
    DiagnoseType diagnose{};
    Json::Value data;  // any JSON value but null

    template <class V>
    void fields(V& v) {
        v.field("diagnose", diagnose);
        v.field("data", data);
    }
};

// Events without fields.
struct AudioStore : BoundPayload<AudioStore, EventPayload> {
    YELM_PAYLOAD_NAMES("System", "AudioStore");
};
struct AudioStoreStreamFinished : BoundPayload<AudioStoreStreamFinished, EventPayload> {
    YELM_PAYLOAD_NAMES("System", "AudioStoreStreamFinished");
};
struct ClientPing : BoundPayload<ClientPing, EventPayload> {
    YELM_PAYLOAD_NAMES("System", "ClientPing");
};

// ---- Context payloads.

// Every field is optional: {} reads, and a new object writes {}.
struct DeviceState : BoundPayload<DeviceState, ContextPayload> {
    YELM_PAYLOAD_NAMES("System", "DeviceState");
    Optional<std::string> mode;
    Optional<std::vector<std::string>> imeis;
    Optional<std::shared_ptr<DeviceScreen>> screen;
    Optional<std::shared_ptr<DeviceVolume>> volume;
    Optional<Scenario> scenario;
    Optional<std::vector<std::shared_ptr<BluetoothDeviceInfo>>> bluetooth_device_infos;
    Optional<bool> find_phone_enabled;
    Optional<bool> shutdown_password;  // a flag, not a text

    template <class V>
    void fields(V& v) {
        v.field("mode", mode);
        v.field("imeis", imeis);
        v.field("screen", screen);
        v.field("volume", volume);
        v.field("scenario", scenario);
        v.field("bluetooth_device_infos", bluetooth_device_infos);
        v.field("find_phone_enabled", find_phone_enabled);
        v.field("shutdown_password", shutdown_password);
    }
};

struct DisplayState : BoundPayload<DisplayState, ContextPayload> {
    YELM_PAYLOAD_NAMES("System", "DisplayState");
    Optional<bool> is_dark_mode;

    template <class V>
    void fields(V& v) {
        v.field("is_dark_mode", is_dark_mode);
    }
};

struct EventRoute : BoundPayload<EventRoute, ContextPayload> {
    YELM_PAYLOAD_NAMES("System", "EventRoute");
    std::string id;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
    }
};

struct Scene : BoundPayload<Scene, ContextPayload> {
    YELM_PAYLOAD_NAMES("System", "Scene");
    SceneCategory category{};

    template <class V>
    void fields(V& v) {
        v.field("category", category, returnZero);  // any string is "INPUT_METHOD"
    }
};

struct Theme : BoundPayload<Theme, ContextPayload> {
    YELM_PAYLOAD_NAMES("System", "Theme");
    Optional<std::string> id;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
    }
};

}  // namespace yelm::System
