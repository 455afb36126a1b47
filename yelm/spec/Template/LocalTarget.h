// A target on the device, named and optionally identified.
#pragma once

#include <string>

#include "yelm/spec/FieldBinding.h"

namespace yelm::Template {

// A target on the device, named and optionally identified.
struct LocalTarget : BoundPayload<LocalTarget> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    Optional<std::string> identifier;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
    }
};

}  // namespace yelm::Template
