// The UIController namespace: voice control of the device's own user interface, and what is on screen.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::UIController {

inline const std::string NAMESPACE = "UIController";

// The registry rows of this namespace (UIControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::UIController
