// The AutoController namespace: the cloud's vehicle control commands to an in-car device.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::AutoController {

inline const std::string NAMESPACE = "AutoController";

// The registry rows of this namespace (AutoControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::AutoController
