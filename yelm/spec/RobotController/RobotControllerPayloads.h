// The payload classes of the RobotController namespace: one action for a robot companion.
#pragma once

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/RobotController/RobotControllerNamespace.h"

namespace yelm::RobotController {

YELM_ENUM(RobotAction, robotAction, "STANDING", "DOWN", "COME", "BACK", "GO_ROUND", "HIGH_FIVE",
          "BACK_SOMERSAULT", "DANCE")

struct Operate : BoundPayload<Operate, InstructionPayload> {
    YELM_PAYLOAD_NAMES("RobotController", "Operate");
    RobotAction action{};

    template <class V>
    void fields(V& v) {
        v.field("action", action);
    }
};

}  // namespace yelm::RobotController
