// The FullScreenTemplate namespace: the whole-screen pages the device draws instead of a card.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::FullScreenTemplate {

inline const std::string NAMESPACE = "FullScreenTemplate";

// The registry rows of this namespace (FullScreenTemplatePayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::FullScreenTemplate
