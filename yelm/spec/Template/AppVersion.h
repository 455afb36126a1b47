// An accepted application version range.
#pragma once

#include <cstdint>

#include "yelm/spec/FieldBinding.h"

namespace yelm::Template {

struct AppVersion : BoundPayload<AppVersion> {
    static constexpr char LOG_TAG[] = "Template";
    int32_t min = 0;
    int32_t latest = 0;

    template <class V>
    void fields(V& v) {
        v.field("min", min);
        v.field("latest", latest);
    }
};

}  // namespace yelm::Template
