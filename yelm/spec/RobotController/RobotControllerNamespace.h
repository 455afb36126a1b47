// The RobotController namespace: makes a robot companion perform one of a fixed set of actions.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::RobotController {

inline const std::string NAMESPACE = "RobotController";

// The registry rows of this namespace (RobotControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::RobotController
