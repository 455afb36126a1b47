// The CustomDirective namespace: device-skill directives that the device interprets itself.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::CustomDirective {

inline const std::string NAMESPACE = "CustomDirective";

// The registry rows of this namespace (CustomDirectivePayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::CustomDirective
