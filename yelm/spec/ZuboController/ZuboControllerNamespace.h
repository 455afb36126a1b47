// The ZuboController namespace: direct and offline-execution commands for connected smart-home devices.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::ZuboController {

inline const std::string NAMESPACE = "ZuboController";

// The registry rows of this namespace (ZuboControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::ZuboController
