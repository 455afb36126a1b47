// The Speaker namespace: the cloud's volume and mute orders.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Speaker {

inline const std::string NAMESPACE = "Speaker";

// The registry rows of this namespace (SpeakerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Speaker
