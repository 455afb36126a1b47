// The Dialog namespace: the cloud's dialogue control and the client's dialogue state.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Dialog {

inline const std::string NAMESPACE = "Dialog";

// The registry rows of this namespace (DialogPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Dialog
