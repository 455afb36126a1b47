// The Network namespace: switches a network connection on, off or over, by network type.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Network {

inline const std::string NAMESPACE = "Network";

// The registry rows of this namespace (NetworkPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Network
