// The Launcher namespace: starting an application, a quick app or a shortcut.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Launcher {

inline const std::string NAMESPACE = "Launcher";

// The registry rows of this namespace (LauncherPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Launcher
