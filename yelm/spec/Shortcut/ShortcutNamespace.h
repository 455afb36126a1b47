// The Shortcut namespace: shortcut skills.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Shortcut {

inline const std::string NAMESPACE = "Shortcut";

// The registry rows of this namespace (ShortcutPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Shortcut
