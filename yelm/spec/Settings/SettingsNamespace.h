// The Settings namespace: the terms of a connection (the init event, the challenge handshake, fresh headers)
// and settings-related device state.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Settings {

inline const std::string NAMESPACE = "Settings";

// The registry rows of this namespace (SettingsPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Settings
