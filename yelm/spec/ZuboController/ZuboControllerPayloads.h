// The payload classes of the ZuboController namespace: a direct operation on a smart-home device, and a
// command for offline execution described by its text-to-speech information and three opaque parameter
// blocks that pass through unchanged.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/ZuboController/ZuboControllerNamespace.h"

namespace yelm::ZuboController {

YELM_ENUM(OperateDevice, operateDevice, "UNKNOWN", "CAMERA", "SOUNDBOX_LAMP_EFFECT")
YELM_ENUM(Operation, operation, "UNKNOWN", "OPEN", "CLOSE", "ZOOM_IN", "ZOOM_OUT")
// No "UNKNOWN": any other text reads as "QUERY".
YELM_ENUM(OfflineAction, offlineAction, "QUERY", "OPERATE")

// ---- Nested value types of an offline command.

// A slot value of one of three kinds; any combination may be present.
struct OfflineExecuteDeviceSlotValue : BoundPayload<OfflineExecuteDeviceSlotValue> {
    static constexpr char LOG_TAG[] = "ZuboController";
    Optional<int32_t> int_value;
    Optional<std::string> string_value;
    Optional<bool> bool_value;

    template <class V>
    void fields(V& v) {
        v.field("int_value", int_value);
        v.field("string_value", string_value);
        v.field("bool_value", bool_value);
    }
};

struct OfflineExecuteDeviceSlot : BoundPayload<OfflineExecuteDeviceSlot> {
    static constexpr char LOG_TAG[] = "ZuboController";
    Optional<std::string> name;
    Optional<std::shared_ptr<OfflineExecuteDeviceSlotValue>> value;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("value", value);
    }
};

struct OfflineExecuteDeviceInfo : BoundPayload<OfflineExecuteDeviceInfo> {
    static constexpr char LOG_TAG[] = "ZuboController";
    std::string name;
    Optional<std::string> type;  // free text
    Optional<std::string> category;
    Optional<std::string> did;
    Optional<std::string> rid;
    Optional<std::vector<std::shared_ptr<OfflineExecuteDeviceSlot>>> slots;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("type", type);
        v.field("category", category);
        v.field("did", did);
        v.field("rid", rid);
        v.field("slots", slots);
    }
};

struct OfflineExecuteRoomInfo : BoundPayload<OfflineExecuteRoomInfo> {
    static constexpr char LOG_TAG[] = "ZuboController";
    std::string name;
    std::string id;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("id", id);
    }
};

// The action, the target devices with their slots, rooms, entity and timing.
struct OfflineExecuteTTSInfo : BoundPayload<OfflineExecuteTTSInfo> {
    static constexpr char LOG_TAG[] = "ZuboController";
    Optional<OfflineAction> action;
    Optional<std::vector<std::shared_ptr<OfflineExecuteDeviceInfo>>> device_infos;
    Optional<std::string> entity;
    Optional<std::vector<std::shared_ptr<OfflineExecuteRoomInfo>>> rooms;
    Optional<std::string> device_extra_info;
    Optional<std::string> sub_device;
    Optional<bool> is_device_extended;
    Optional<int32_t> offline_number;
    Optional<int64_t> timing_value;

    template <class V>
    void fields(V& v) {
        v.field("action", action);
        v.field("device_infos", device_infos);
        v.field("entity", entity);
        v.field("rooms", rooms);
        v.field("device_extra_info", device_extra_info);
        v.field("sub_device", sub_device);
        v.field("is_device_extended", is_device_extended);
        v.field("offline_number", offline_number);
        v.field("timing_value", timing_value);
    }
};

// ---- Instruction payloads.

struct OfflineExecute : BoundPayload<OfflineExecute, InstructionPayload> {
    YELM_PAYLOAD_NAMES("ZuboController", "OfflineExecute");
    Optional<std::shared_ptr<OfflineExecuteTTSInfo>> tts_info;
    Optional<Json::Value> timing_param;  // the three blocks pass through unchanged
    Optional<Json::Value> action_param;
    Optional<Json::Value> property_param;

    template <class V>
    void fields(V& v) {
        v.field("tts_info", tts_info);
        v.field("timing_param", timing_param);
        v.field("action_param", action_param);
        v.field("property_param", property_param);
    }
};

struct Operate : BoundPayload<Operate, InstructionPayload> {
    YELM_PAYLOAD_NAMES("ZuboController", "Operate");
    OperateDevice device{};
    Operation op{};
    Json::Value params;  // any JSON value but null, kept as it came

    template <class V>
    void fields(V& v) {
        v.field("device", device);
        v.field("op", op);
        v.field("params", params);
    }
};

}  // namespace yelm::ZuboController
