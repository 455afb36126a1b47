// The GPS namespace: switch commands for the device's positioning receiver.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::GPS {

inline const std::string NAMESPACE = "GPS";

// The registry rows of this namespace (GPSPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::GPS
