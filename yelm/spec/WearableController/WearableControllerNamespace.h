// The WearableController namespace: commands to a smart watch or band, and its answers.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::WearableController {

inline const std::string NAMESPACE = "WearableController";

// The registry rows of this namespace (WearableControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::WearableController
