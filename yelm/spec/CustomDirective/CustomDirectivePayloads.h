// The payload class of the CustomDirective namespace.
#pragma once

#include <json/json.h>

#include "yelm/spec/CustomDirective/CustomDirectiveNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::CustomDirective {

struct ExecuteDeviceSkill : BoundPayload<ExecuteDeviceSkill, InstructionPayload> {
    YELM_PAYLOAD_NAMES("CustomDirective", "ExecuteDeviceSkill");
    Json::Value directive;  // any JSON value but null

    template <class V>
    void fields(V& v) {
        v.field("directive", directive);
    }
};

}  // namespace yelm::CustomDirective
