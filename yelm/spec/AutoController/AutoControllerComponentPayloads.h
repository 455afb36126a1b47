// The AutoController instructions for named vehicle components (lights, folding and tilting parts, screens),
// camera and driving-recorder directives, driving modes, and endurance and vehicle-condition queries. Most
// address the component by "name" and "identifier".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "yelm/spec/AutoController/AutoControllerEnums.h"
#include "yelm/spec/AutoController/AutoControllerNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::AutoController {

// ---- Named components.

// A relative change of a component: AdjustBrightness, AdjustHeight.
template <class Self>
struct RelativeComponentChange : BoundPayload<Self, InstructionPayload> {
    std::string name;
    std::string identifier;
    int32_t value = 0;
    Optional<AdjustState> state;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
        v.field("value", value);
        v.field("state", state);
    }
};

struct AdjustBrightness : RelativeComponentChange<AdjustBrightness> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustBrightness");
};
struct AdjustHeight : RelativeComponentChange<AdjustHeight> {
    YELM_PAYLOAD_NAMES("AutoController", "AdjustHeight");
};

struct SetBrightness : BoundPayload<SetBrightness, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetBrightness");
    std::string name;
    std::string identifier;
    int32_t value = 0;
    Optional<std::string> level;  // free text

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
        v.field("value", value);
        v.field("level", level);
    }
};

struct SetHeight : BoundPayload<SetHeight, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetHeight");
    std::string name;
    std::string identifier;
    int32_t value = 0;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
        v.field("value", value);
    }
};

struct SetColor : BoundPayload<SetColor, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetColor");
    std::string name;
    std::string identifier;
    std::string value;  // the colour as text

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
        v.field("value", value);
    }
};

// A component named and nothing else: Downdip, Fold, Stop, TurnUp.
template <class Self>
struct NamedComponent : BoundPayload<Self, InstructionPayload> {
    std::string name;
    std::string identifier;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
    }
};

struct Downdip : NamedComponent<Downdip> {
    YELM_PAYLOAD_NAMES("AutoController", "Downdip");
};
struct Fold : NamedComponent<Fold> {
    YELM_PAYLOAD_NAMES("AutoController", "Fold");
};
struct Stop : NamedComponent<Stop> {
    YELM_PAYLOAD_NAMES("AutoController", "Stop");
};
struct TurnUp : NamedComponent<TurnUp> {
    YELM_PAYLOAD_NAMES("AutoController", "TurnUp");
};

// Switching a component: TurnOn, TurnOff.
template <class Self>
struct ComponentSwitch : BoundPayload<Self, InstructionPayload> {
    std::string name;
    std::string identifier;
    Optional<std::vector<std::string>> identifiers;
    Optional<Position> position;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
        v.field("identifiers", identifiers);
        v.field("position", position);
    }
};

struct TurnOn : ComponentSwitch<TurnOn> {
    YELM_PAYLOAD_NAMES("AutoController", "TurnOn");
};
struct TurnOff : ComponentSwitch<TurnOff> {
    YELM_PAYLOAD_NAMES("AutoController", "TurnOff");
};

struct ControlAmbientLight : BoundPayload<ControlAmbientLight, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "ControlAmbientLight");
    AmbientLightCommand cmd{};
    AmbientLightMode mode{};

    template <class V>
    void fields(V& v) {
        v.field("cmd", cmd);
        v.field("mode", mode);
    }
};

// ---- Screens and cameras.

struct SetScreenMode : BoundPayload<SetScreenMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetScreenMode");
    ScreenMode mode{};

    template <class V>
    void fields(V& v) {
        v.field("mode", mode);
    }
};

struct RotateScreen : BoundPayload<RotateScreen, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "RotateScreen");
};

struct ExecuteCameraDirective : BoundPayload<ExecuteCameraDirective, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "ExecuteCameraDirective");
    std::string name;
    std::string identifier;
    CameraDirective directive{};

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
        v.field("directive", directive);
    }
};

// A directive for the driving recorder.
struct ExecuteDRDirective : BoundPayload<ExecuteDRDirective, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "ExecuteDRDirective");
    DRDirective directive{};

    template <class V>
    void fields(V& v) {
        v.field("directive", directive);
    }
};

// ---- Driving.

struct SetDrivingMode : BoundPayload<SetDrivingMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetDrivingMode");
    DrivingMode mode{};

    template <class V>
    void fields(V& v) {
        v.field("mode", mode);
    }
};

struct SetEnergyRecoveryLevel : BoundPayload<SetEnergyRecoveryLevel, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetEnergyRecoveryLevel");
    std::string level;  // free text, no enumeration

    template <class V>
    void fields(V& v) {
        v.field("level", level);
    }
};

struct SetSteeringMode : BoundPayload<SetSteeringMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "SetSteeringMode");
    std::string mode;  // free text, no enumeration

    template <class V>
    void fields(V& v) {
        v.field("mode", mode);
    }
};

// ---- Status queries.

struct QueryEndurance : BoundPayload<QueryEndurance, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "QueryEndurance");
    EnduranceType type{};

    template <class V>
    void fields(V& v) {
        v.field("type", type);
    }
};

struct QueryVehicleCondition : BoundPayload<QueryVehicleCondition, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AutoController", "QueryVehicleCondition");
    VehicleConditionType type{};

    template <class V>
    void fields(V& v) {
        v.field("type", type);
    }
};

}  // namespace yelm::AutoController
