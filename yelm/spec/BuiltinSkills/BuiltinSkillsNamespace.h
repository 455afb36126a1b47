// The BuiltinSkills namespace: device settings of the built-in skills, sent as contexts.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::BuiltinSkills {

inline const std::string NAMESPACE = "BuiltinSkills";

// The registry rows of this namespace (BuiltinSkillsPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::BuiltinSkills
