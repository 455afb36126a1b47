// The Microphone namespace: the cloud's microphone switch.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Microphone {

inline const std::string NAMESPACE = "Microphone";

// The registry rows of this namespace (MicrophonePayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Microphone
