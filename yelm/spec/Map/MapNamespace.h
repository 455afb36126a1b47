// The Map namespace: navigation commands to the device's map application and its navigation events back.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Map {

inline const std::string NAMESPACE = "Map";

// The registry rows of this namespace (MapPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Map
