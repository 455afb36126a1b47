// Drive mode, in-car messaging and simulated clicks on screen elements the cloud picked from the device's
// screen description.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Application/ApplicationEnums.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Application {

// ---- Nested value types.

struct WeChatStateInDriveMode : BoundPayload<WeChatStateInDriveMode> {
    static constexpr char LOG_TAG[] = "Application";
    Optional<bool> prompt_for_blocked_message_sender;
    Optional<bool> need_confirm_education;
    Optional<bool> need_reply_education;
    Optional<bool> reinput_button_clicked;
    Optional<bool> is_passive_mode;
    Optional<bool> need_finish_education;

    template <class V>
    void fields(V& v) {
        v.field("prompt_for_blocked_message_sender", prompt_for_blocked_message_sender);
        v.field("need_confirm_education", need_confirm_education);
        v.field("need_reply_education", need_reply_education);
        v.field("reinput_button_clicked", reinput_button_clicked);
        v.field("is_passive_mode", is_passive_mode);
        v.field("need_finish_education", need_finish_education);
    }
};

struct WeixinContactSlot : BoundPayload<WeixinContactSlot> {
    static constexpr char LOG_TAG[] = "Application";
    std::string name;
    std::string raw_name;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("raw_name", raw_name);
    }
};

// ---- Instruction payloads.

struct DisableDriveMode : BoundPayload<DisableDriveMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "DisableDriveMode");
};

struct EnableDriveMode : BoundPayload<EnableDriveMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "EnableDriveMode");
};

struct OperateWXInDriveMode : BoundPayload<OperateWXInDriveMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "OperateWXInDriveMode");
    WXOperation operate{};
    Optional<std::string> receiver;
    Optional<std::string> message;

    template <class V>
    void fields(V& v) {
        v.field("operate", operate);
        v.field("receiver", receiver);
        v.field("message", message);
    }
};

struct SimulateClickV0 : BoundPayload<SimulateClickV0, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "SimulateClickV0");
    Json::Value nodes;  // any JSON value but null
    std::vector<int32_t> rcmd_list;
    Optional<bool> is_final_round;
    Optional<Json::Value> hints;
    Optional<std::string> directive;
    Optional<std::shared_ptr<WeixinContactSlot>> contact_slots;
    Optional<SimulateClickType> type;

    template <class V>
    void fields(V& v) {
        v.field("nodes", nodes);
        v.field("rcmd_list", rcmd_list);
        v.field("is_final_round", is_final_round);
        v.field("hints", hints);
        v.field("directive", directive);
        v.field("contact_slots", contact_slots);
        v.field("type", type);
    }
};

// ---- Context payloads.

struct DriveModeState : BoundPayload<DriveModeState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "DriveModeState");
    Optional<bool> available;
    Optional<bool> enable;
    Optional<bool> call;
    Optional<std::shared_ptr<WeChatStateInDriveMode>> wechat_state;
    Optional<bool> no_mask;

    template <class V>
    void fields(V& v) {
        v.field("available", available);
        v.field("enable", enable);
        v.field("call", call);
        v.field("wechat_state", wechat_state);
        v.field("no_mask", no_mask);
    }
};

struct SimulateClickState : BoundPayload<SimulateClickState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "SimulateClickState");
    Optional<bool> input_method_running;
    Optional<int32_t> node_id;
    Optional<std::string> wechat_contact_matched;
    Optional<std::string> page_id;

    template <class V>
    void fields(V& v) {
        v.field("input_method_running", input_method_running);
        v.field("node_id", node_id);
        v.field("wechat_contact_matched", wechat_contact_matched);
        v.field("page_id", page_id);
    }
};

}  // namespace yelm::Application
