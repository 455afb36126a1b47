// The Agent namespace: answers, queries and whole instructions that the cloud hands to the device for another
// device or for the device's own agent.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Agent {

inline const std::string NAMESPACE = "Agent";

// The registry rows of this namespace (AgentPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Agent
