// The BrightnessController namespace: sets or changes the screen brightness of the device.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::BrightnessController {

inline const std::string NAMESPACE = "BrightnessController";

// The registry rows of this namespace (BrightnessControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::BrightnessController
