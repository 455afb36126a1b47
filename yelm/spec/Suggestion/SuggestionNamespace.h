// The Suggestion namespace: the cloud's query suggestions and the device's reports of those it showed.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Suggestion {

inline const std::string NAMESPACE = "Suggestion";

// The registry rows of this namespace (SuggestionPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Suggestion
