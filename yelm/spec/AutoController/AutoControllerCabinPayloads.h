// The AutoController instructions for the cabin: climate (air conditioning and air cleaner), seats, windows,
// sunroof, sunshade and wipers. Classes that share a layout share one template; each keeps its own name.
#pragma once

#include <cstdint>
#include <vector>

#include "yelm/spec/AutoController/AutoControllerEnums.h"
#include "yelm/spec/AutoController/AutoControllerNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::AutoController {

// ---- Climate.

// A relative temperature change: AdjustACTemperature, AdjustSeatTemperature.
template <class Self>
struct RelativeTemperature : BoundPayload<Self, InstructionPayload> {
    Optional<Position> position;
    Optional<int32_t> value;
    Optional<float> decimal_value;
    Optional<AdjustState> state;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("value", value);
        v.field("decimal_value", decimal_value);
        v.field("state", state);
    }
};

struct AdjustACTemperature : RelativeTemperature<AdjustACTemperature> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustACTemperature");
};
struct AdjustSeatTemperature : RelativeTemperature<AdjustSeatTemperature> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustSeatTemperature");
};

// A relative fan-speed change: AdjustACWindSpeed, AdjustSeatWindSpeed.
template <class Self>
struct RelativeWindSpeed : BoundPayload<Self, InstructionPayload> {
    Optional<Position> position;
    Optional<int32_t> value;
    Optional<AdjustState> state;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("value", value);
        v.field("state", state);
    }
};

struct AdjustACWindSpeed : RelativeWindSpeed<AdjustACWindSpeed> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustACWindSpeed");
};
struct AdjustSeatWindSpeed : RelativeWindSpeed<AdjustSeatWindSpeed> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustSeatWindSpeed");
};

struct SetACTemperature : BoundPayload<SetACTemperature, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetACTemperature");
    Optional<Position> position;
    Optional<int32_t> value;
    Optional<float> decimal_value;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("value", value);
        v.field("decimal_value", decimal_value);
    }
};

// An absolute fan speed: SetACWindSpeed, SetSeatWindSpeed.
template <class Self>
struct AbsoluteWindSpeed : BoundPayload<Self, InstructionPayload> {
    Optional<Position> position;
    Optional<int32_t> value;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("value", value);
    }
};

struct SetACWindSpeed : AbsoluteWindSpeed<SetACWindSpeed> {
    YELM_PAYLOAD_NAMES("AutoController", "SetACWindSpeed");
};
struct SetSeatWindSpeed : AbsoluteWindSpeed<SetSeatWindSpeed> {
    YELM_PAYLOAD_NAMES("AutoController", "SetSeatWindSpeed");
};

struct SetSeatTemperature : BoundPayload<SetSeatTemperature, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetSeatTemperature");
    Optional<Position> position;
    Optional<int32_t> value;
    Optional<float> decimal_value;
    Optional<Level> level;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("value", value);
        v.field("decimal_value", decimal_value);
        v.field("level", level);
    }
};

struct SetACMode : BoundPayload<SetACMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetACMode");
    Optional<Position> position;
    std::vector<ACMode> mode;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("mode", mode);
    }
};

struct SwitchACMode : BoundPayload<SwitchACMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SwitchACMode");
    GeneralMode general_mode{};

    template <class V>
    void fields(V& v) {
        v.field("general_mode", general_mode);
    }
};

struct SetAirCleanerMode : BoundPayload<SetAirCleanerMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetAirCleanerMode");
    AirCleanerMode mode{};

    template <class V>
    void fields(V& v) {
        v.field("mode", mode);
    }
};

struct QueryAirCleaner : BoundPayload<QueryAirCleaner, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "QueryAirCleaner");
};

// ---- Seats.

struct AdjustSeat : BoundPayload<AdjustSeat, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustSeat");
    Position position{};
    SeatUnit unit{};
    int32_t value = 0;
    Optional<AdjustState> state;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("unit", unit);
        v.field("value", value);
        v.field("state", state);
    }
};

struct SetSeat : BoundPayload<SetSeat, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetSeat");
    Position position{};
    SeatUnit unit{};
    int32_t value = 0;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("unit", unit);
        v.field("value", value);
    }
};

struct SetSeatMode : BoundPayload<SetSeatMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetSeatMode");
    Position position{};
    SeatMode mode{};
    Optional<SeatUnit> unit;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("mode", mode);
        v.field("unit", unit);
    }
};

// ---- Windows, sunroof and sunshade.

struct AdjustWindow : BoundPayload<AdjustWindow, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustWindow");
    Position position{};
    AdjustState state{};  // the one class where the direction is required
    Optional<int32_t> step;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("state", state);
        v.field("step", step);
    }
};

struct SetWindow : BoundPayload<SetWindow, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetWindow");
    Position position{};
    int32_t value = 0;
    Optional<std::vector<Position>> more_position;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("value", value);
        v.field("more_position", more_position);
    }
};

// A relative opening: AdjustSunroofStepless, AdjustSunshade.
template <class Self>
struct RelativeOpening : BoundPayload<Self, InstructionPayload> {
    int32_t value = 0;
    Optional<AdjustState> state;

    template <class V>
    void fields(V& v) {
        v.field("value", value);
        v.field("state", state);
    }
};

struct AdjustSunroofStepless : RelativeOpening<AdjustSunroofStepless> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustSunroofStepless");
};
struct AdjustSunshade : RelativeOpening<AdjustSunshade> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustSunshade");
};

// An absolute opening: SetSunroofStepless, SetSunshade.
template <class Self>
struct AbsoluteOpening : BoundPayload<Self, InstructionPayload> {
    int32_t value = 0;

    template <class V>
    void fields(V& v) {
        v.field("value", value);
    }
};

struct SetSunroofStepless : AbsoluteOpening<SetSunroofStepless> {
    YELM_PAYLOAD_NAMES("AutoController", "SetSunroofStepless");
};
struct SetSunshade : AbsoluteOpening<SetSunshade> {
    YELM_PAYLOAD_NAMES("AutoController", "SetSunshade");
};

// ---- Wipers.

struct AdjustWiperSpeed : BoundPayload<AdjustWiperSpeed, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustWiperSpeed");
    Optional<Position> position;
    int32_t value = 0;
    Optional<AdjustState> state;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("value", value);
        v.field("state", state);
    }
};

struct SetWiperMode : BoundPayload<SetWiperMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetWiperMode");
    Optional<Position> position;
    WiperMode mode{};

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("mode", mode);
    }
};

struct SetWiperSpeed : BoundPayload<SetWiperSpeed, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetWiperSpeed");
    Optional<Position> position;
    int32_t value = 0;

    template <class V>
    void fields(V& v) {
        v.field("position", position);
        v.field("value", value);
    }
};

}  // namespace yelm::AutoController
