// The payload class of the Station namespace.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Station/StationNamespace.h"

namespace yelm::Station {

struct DisplayDetails : BoundPayload<DisplayDetails, EventPayload> {
    YELM_PAYLOAD_NAMES("Station", "DisplayDetails");
    std::string id;
    Optional<int32_t> offset;
    Optional<int32_t> version;
    Optional<std::string> ref;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("offset", offset);
        v.field("version", version);
        v.field("ref", ref);
    }
};

}  // namespace yelm::Station
