// The payload classes of the TVController namespace: operations on a television linked to the device, and
// the device's TV link state.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/TVController/TVControllerNamespace.h"

namespace yelm::TVController {

// Single literal: its field reads through returnZero.
YELM_ENUM(BleAction, bleAction, "BOOT")

struct Operate : BoundPayload<Operate, InstructionPayload> {
    YELM_PAYLOAD_NAMES("TVController", "Operate");
    Optional<std::string> action;  // free text, no enumeration
    Optional<std::string> query;
    Optional<BleAction> ble_action;
    Optional<std::string> bluetooth_mac;

    template <class V>
    void fields(V& v) {
        v.field("action", action);
        v.field("query", query);
        v.field("ble_action", ble_action, returnZero);  // any string is "BOOT"
        v.field("bluetooth_mac", bluetooth_mac);
    }
};

struct State : BoundPayload<State, ContextPayload> {
    YELM_PAYLOAD_NAMES("TVController", "State");
    Optional<bool> tv_binded;  // the cloud's spelling
    Optional<std::string> name;
    Optional<std::string> bluetooth_mac;
    Optional<int32_t> tv_num;

    template <class V>
    void fields(V& v) {
        v.field("tv_binded", tv_binded);
        v.field("name", name);
        v.field("bluetooth_mac", bluetooth_mac);
        v.field("tv_num", tv_num);
    }
};

}  // namespace yelm::TVController
