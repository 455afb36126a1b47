// The Execution namespace: how the client executes instructions and which processing a request skips.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Execution {

inline const std::string NAMESPACE = "Execution";

// The registry rows of this namespace (ExecutionPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Execution
