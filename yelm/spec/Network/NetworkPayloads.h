// The payload classes of the Network namespace: a network connection switched on, off or over. NetworkType
// is shared with the connection code, so it lives with the shared enumerations.
#pragma once

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Network/NetworkNamespace.h"

namespace yelm::Network {

// Switch, TurnOff and TurnOn share this layout.
template <class Self>
struct NetworkSwitch : BoundPayload<Self, InstructionPayload> {
    NetworkType target{};

    template <class V>
    void fields(V& v) {
        v.field("target", target);
    }
};

struct Switch : NetworkSwitch<Switch> {
    YELM_PAYLOAD_NAMES("Network", "Switch");
};
struct TurnOff : NetworkSwitch<TurnOff> {
    YELM_PAYLOAD_NAMES("Network", "TurnOff");
};
struct TurnOn : NetworkSwitch<TurnOn> {
    YELM_PAYLOAD_NAMES("Network", "TurnOn");
};

}  // namespace yelm::Network
