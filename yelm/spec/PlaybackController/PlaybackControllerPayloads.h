// The payload classes of the PlaybackController namespace, all instructions.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/PlaybackController/PlaybackControllerEnums.h"
#include "yelm/spec/PlaybackController/PlaybackControllerNamespace.h"

namespace yelm::PlaybackController {

// FastForward and Rewind share this layout.
template <class Self>
struct SpeedOrder : BoundPayload<Self, InstructionPayload> {
    float speed = 0;  // any JSON number, narrowed

    template <class V>
    void fields(V& v) {
        v.field("speed", speed);
    }
};

struct FastForward : SpeedOrder<FastForward> {
    YELM_PAYLOAD_NAMES("PlaybackController", "FastForward");
};

struct Rewind : SpeedOrder<Rewind> {
    YELM_PAYLOAD_NAMES("PlaybackController", "Rewind");
};

struct Seek : BoundPayload<Seek, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "Seek");
    SeekReference reference{};
    int32_t delta_in_ms = 0;

    template <class V>
    void fields(V& v) {
        v.field("reference", reference);
        v.field("delta_in_ms", delta_in_ms);
    }
};

struct SetAudioSource : BoundPayload<SetAudioSource, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "SetAudioSource");
    AudioSourceType type{};

    template <class V>
    void fields(V& v) {
        v.field("type", type);
    }
};

struct SetProperty : BoundPayload<SetProperty, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "SetProperty");
    std::string name;
    std::string value;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("value", value);
    }
};

struct StopAfter : BoundPayload<StopAfter, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "StopAfter");
    Optional<CountType> count_type;
    Optional<int32_t> count;
    Optional<int32_t> timeout_in_ms;

    template <class V>
    void fields(V& v) {
        v.field("count_type", count_type);
        v.field("count", count);
        v.field("timeout_in_ms", timeout_in_ms);
    }
};

// Instructions without fields.
struct CancelStopAfter : BoundPayload<CancelStopAfter, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "CancelStopAfter");
};
struct ContinuePlaying : BoundPayload<ContinuePlaying, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "ContinuePlaying");
};
struct DeletePlayingHistory : BoundPayload<DeletePlayingHistory, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "DeletePlayingHistory");
};
struct Next : BoundPayload<Next, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "Next");
};
struct Pause : BoundPayload<Pause, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "Pause");
};
struct Play : BoundPayload<Play, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "Play");
};
struct Prev : BoundPayload<Prev, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "Prev");
};
struct SkipEnd : BoundPayload<SkipEnd, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "SkipEnd");
};
struct SkipStart : BoundPayload<SkipStart, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "SkipStart");
};
struct StartOver : BoundPayload<StartOver, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "StartOver");
};
struct Stop : BoundPayload<Stop, InstructionPayload> {
    YELM_PAYLOAD_NAMES("PlaybackController", "Stop");
};

}  // namespace yelm::PlaybackController
