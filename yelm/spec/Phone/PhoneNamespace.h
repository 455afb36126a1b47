// The Phone namespace: telephone commands to a device that can place calls, and the contacts of a calling
// action reported back.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Phone {

inline const std::string NAMESPACE = "Phone";

// The registry rows of this namespace (PhonePayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Phone
