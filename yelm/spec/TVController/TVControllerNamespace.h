// The TVController namespace: operates a television linked to the device, and the device's TV link state.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::TVController {

inline const std::string NAMESPACE = "TVController";

// The registry rows of this namespace (TVControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::TVController
