// The Personalize namespace: personalised commands that the device runs itself.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Personalize {

inline const std::string NAMESPACE = "Personalize";

// The registry rows of this namespace (PersonalizePayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Personalize
