// The payload classes of the WearableController namespace: a watch's screens opened, workouts started,
// paused, resumed or ended, workout properties set and asked for, and the watch's answers. A property travels
// as a PropertyEntity.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/WearableController/WearableControllerEnums.h"
#include "yelm/spec/WearableController/WearableControllerNamespace.h"

namespace yelm::WearableController {

// ---- Nested value types.

// A property value carried as text, whatever its value type.
struct PropertyValue : BoundPayload<PropertyValue> {
    static constexpr char LOG_TAG[] = "WearableController";
    std::string value;
    ValueType valueType{};  // camelCase keys, as the cloud sends them
    Optional<UnitType> unitType;

    template <class V>
    void fields(V& v) {
        v.field("value", value);
        v.field("valueType", valueType);
        v.field("unitType", unitType);
    }
};

struct PropertyEntity : BoundPayload<PropertyEntity> {
    static constexpr char LOG_TAG[] = "WearableController";
    PropertyName name{};
    bool enabled = false;
    Optional<std::shared_ptr<PropertyValue>> value;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("enabled", enabled);
        v.field("value", value);
    }
};

using PropertyList = std::vector<std::shared_ptr<PropertyEntity>>;

// ---- Instruction payloads.

struct Execute : BoundPayload<Execute, InstructionPayload> {
    YELM_PAYLOAD_NAMES("WearableController", "Execute");
    Directive directive{};

    template <class V>
    void fields(V& v) {
        v.field("directive", directive);
    }
};

struct Switch : BoundPayload<Switch, InstructionPayload> {
    YELM_PAYLOAD_NAMES("WearableController", "Switch");
    SportOperation operation{};
    SportMode mode{};
    PropertyList properties;

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
        v.field("mode", mode);
        v.field("properties", properties);
    }
};

struct SetProperty : BoundPayload<SetProperty, InstructionPayload> {
    YELM_PAYLOAD_NAMES("WearableController", "SetProperty");
    SportMode mode{};
    PropertyList properties;

    template <class V>
    void fields(V& v) {
        v.field("mode", mode);
        v.field("properties", properties);
    }
};

struct CheckStatus : BoundPayload<CheckStatus, InstructionPayload> {
    YELM_PAYLOAD_NAMES("WearableController", "CheckStatus");
    PropertyList required_properties;
    Optional<SportMode> required_mode;

    template <class V>
    void fields(V& v) {
        v.field("required_properties", required_properties);
        v.field("required_mode", required_mode);
    }
};

// ---- Event payloads.

struct PropertyResults : BoundPayload<PropertyResults, EventPayload> {
    YELM_PAYLOAD_NAMES("WearableController", "PropertyResults");
    PropertyList results;
    Optional<SportMode> current_mode;
    Optional<ActivityStatus> activity_status;

    template <class V>
    void fields(V& v) {
        v.field("results", results);
        v.field("current_mode", current_mode);
        v.field("activity_status", activity_status);
    }
};

}  // namespace yelm::WearableController
