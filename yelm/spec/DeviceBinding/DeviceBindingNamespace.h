// The DeviceBinding namespace: scanning for nearby devices and pairing with them, the results, and the scan
// and pairing state.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::DeviceBinding {

inline const std::string NAMESPACE = "DeviceBinding";

// The registry rows of this namespace (DeviceBindingPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::DeviceBinding
