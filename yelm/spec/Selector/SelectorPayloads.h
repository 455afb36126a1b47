// The payload classes of the Selector namespace: choosing an entry of a list shown on the device.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Selector/SelectorNamespace.h"

namespace yelm::Selector {

YELM_ENUM(Target, target, "UNKNOWN", "MAP_NAVIGATION_LIST")

// "Selector.Select", an instruction: an entry by position or by name, in the list "target" names.
struct Select : BoundPayload<Select, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Selector", "Select");
    Optional<int32_t> index;  // position in the list
    Optional<std::string> name;
    Optional<Target> target;

    template <class V>
    void fields(V& v) {
        v.field("index", index);
        v.field("name", name);
        v.field("target", target);
    }
};

}  // namespace yelm::Selector
