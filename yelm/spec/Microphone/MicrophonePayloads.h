// The payload classes of the Microphone namespace, both instructions.
#pragma once

#include <cstdint>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Microphone/MicrophoneNamespace.h"

namespace yelm::Microphone {

struct TurnOff : BoundPayload<TurnOff, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Microphone", "TurnOff");
    Optional<int32_t> duration;

    template <class V>
    void fields(V& v) {
        v.field("duration", duration);
    }
};

struct TurnOn : BoundPayload<TurnOn, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Microphone", "TurnOn");
};

}  // namespace yelm::Microphone
