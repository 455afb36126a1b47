// The Application namespace: application operations and checks, drive mode and simulated clicks, content
// relay and sharing, the assistant screen's small payloads, and the device's settings and user state as
// contexts.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Application {

inline const std::string NAMESPACE = "Application";

// The registry rows of this namespace (ApplicationPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Application
