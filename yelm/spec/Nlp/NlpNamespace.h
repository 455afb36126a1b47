// The Nlp namespace: text requests and the answers to them.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Nlp {

inline const std::string NAMESPACE = "Nlp";

// The registry rows of this namespace (NlpPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Nlp
