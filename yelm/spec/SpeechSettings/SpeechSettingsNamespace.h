// The SpeechSettings namespace: the languages of speech recognition and synthesis.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::SpeechSettings {

inline const std::string NAMESPACE = "SpeechSettings";

// The registry rows of this namespace (SpeechSettingsPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::SpeechSettings
