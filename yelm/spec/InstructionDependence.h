// The dependence of an instruction on another one, carried in the instruction header. A nested value type,
// never registered; the instruction parser fills it itself, more leniently than its fromJson
// (MessageBuilder.cpp).
#pragma once

#include <string>

#include "yelm/spec/FieldBinding.h"

namespace yelm {

struct InstructionDependence : BoundPayload<InstructionDependence> {
    static constexpr char LOG_TAG[] = "InstructionHeader";
    std::string id;
    Optional<std::string> predicate;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("predicate", predicate);
    }
};

}  // namespace yelm
