// The InputController namespace: the input source of a television-type device.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::InputController {

inline const std::string NAMESPACE = "InputController";

// The registry rows of this namespace (InputControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::InputController
