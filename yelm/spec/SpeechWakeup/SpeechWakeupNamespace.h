// The SpeechWakeup namespace: the client's wake-up and the end of its audio.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::SpeechWakeup {

inline const std::string NAMESPACE = "SpeechWakeup";

// The registry rows of this namespace (SpeechWakeupPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::SpeechWakeup
