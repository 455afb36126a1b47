// The Selector namespace: choosing an entry of a list shown on the device.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Selector {

inline const std::string NAMESPACE = "Selector";

// The registry rows of this namespace (SelectorPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Selector
