// The MultiModal namespace: what a device's camera sees, and the cloud's switches for camera-based features.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::MultiModal {

inline const std::string NAMESPACE = "MultiModal";

// The registry rows of this namespace (MultiModalPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::MultiModal
