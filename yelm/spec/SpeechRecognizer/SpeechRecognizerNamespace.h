// The SpeechRecognizer namespace: speech recognition, its results, and voiceprints.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::SpeechRecognizer {

inline const std::string NAMESPACE = "SpeechRecognizer";

// The registry rows of this namespace (SpeechRecognizerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::SpeechRecognizer
