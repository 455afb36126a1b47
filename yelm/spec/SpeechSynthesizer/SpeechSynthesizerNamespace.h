// The SpeechSynthesizer namespace: synthesised speech, asked for by the client and spoken by the cloud.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::SpeechSynthesizer {

inline const std::string NAMESPACE = "SpeechSynthesizer";

// The registry rows of this namespace (SpeechSynthesizerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::SpeechSynthesizer
