// The payload classes of the Bluetooth namespace: switch commands without fields, which accept any payload
// and write {}.
#pragma once

#include "yelm/spec/Bluetooth/BluetoothNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Bluetooth {

struct Connect : BoundPayload<Connect, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Bluetooth", "Connect");
};
struct Disconnect : BoundPayload<Disconnect, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Bluetooth", "Disconnect");
};
struct Switch : BoundPayload<Switch, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Bluetooth", "Switch");
};
struct TurnOff : BoundPayload<TurnOff, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Bluetooth", "TurnOff");
};
struct TurnOn : BoundPayload<TurnOn, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Bluetooth", "TurnOn");
};

}  // namespace yelm::Bluetooth
