// The Station namespace: one client event about a station's details page.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Station {

inline const std::string NAMESPACE = "Station";

// The registry rows of this namespace (StationPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Station
