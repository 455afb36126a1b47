// The payload classes of the GPS namespace: switch commands without fields, which accept any payload
// and write {}.
#pragma once

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/GPS/GPSNamespace.h"

namespace yelm::GPS {

struct Switch : BoundPayload<Switch, InstructionPayload> {
    YELM_PAYLOAD_NAMES("GPS", "Switch");
};
struct TurnOff : BoundPayload<TurnOff, InstructionPayload> {
    YELM_PAYLOAD_NAMES("GPS", "TurnOff");
};
struct TurnOn : BoundPayload<TurnOn, InstructionPayload> {
    YELM_PAYLOAD_NAMES("GPS", "TurnOn");
};

}  // namespace yelm::GPS
