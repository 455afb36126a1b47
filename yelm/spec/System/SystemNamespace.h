// The System namespace: connection-level and device-level messages.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::System {

inline const std::string NAMESPACE = "System";

// The registry rows of this namespace (SystemPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::System
