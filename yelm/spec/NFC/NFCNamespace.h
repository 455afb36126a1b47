// The NFC namespace: switches NFC on or off for one kind of card.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::NFC {

inline const std::string NAMESPACE = "NFC";

// The registry rows of this namespace (NFCPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::NFC
