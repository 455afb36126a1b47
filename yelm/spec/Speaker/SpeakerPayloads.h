// The payload classes of the Speaker namespace, all instructions.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Speaker/SpeakerEnums.h"
#include "yelm/spec/Speaker/SpeakerNamespace.h"

namespace yelm::Speaker {

struct AdjustVolume : BoundPayload<AdjustVolume, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Speaker", "AdjustVolume");
    int32_t volume_delta = 0;  // signed step
    StreamType type{};
    VolumeUnit unit{};

    template <class V>
    void fields(V& v) {
        v.field("volume_delta", volume_delta);
        v.field("type", type);
        v.field("unit", unit);
    }
};

struct SetAIVolume : BoundPayload<SetAIVolume, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Speaker", "SetAIVolume");
    std::string status;  // free text

    template <class V>
    void fields(V& v) {
        v.field("status", status);
    }
};

struct SetMute : BoundPayload<SetMute, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Speaker", "SetMute");
    bool mute = false;

    template <class V>
    void fields(V& v) {
        v.field("mute", mute);
    }
};

struct SetVolume : BoundPayload<SetVolume, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Speaker", "SetVolume");
    int32_t volume = 0;
    StreamType type{};
    VolumeUnit unit{};
    Optional<bool> once;

    template <class V>
    void fields(V& v) {
        v.field("volume", volume);
        v.field("type", type);
        v.field("unit", unit);
        v.field("once", once);
    }
};

}  // namespace yelm::Speaker
