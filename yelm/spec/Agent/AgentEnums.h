// Enumerations of the Agent namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Agent {

// The device a forwarded instruction is for.
YELM_ENUM(Target, target, "UNKNOWN", "TV", "REMOTE_CONTROLLER")

}  // namespace yelm::Agent
