// The Education namespace: the device's search page for educational videos and its filter tags.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Education {

inline const std::string NAMESPACE = "Education";

// The registry rows of this namespace (EducationPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Education
