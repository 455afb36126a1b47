// The General namespace: the cloud's push, short general instructions, and the client's general reports.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::General {

inline const std::string NAMESPACE = "General";

// The registry rows of this namespace (GeneralPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::General
