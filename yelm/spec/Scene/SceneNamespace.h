// The Scene namespace: the order to enter a scene.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Scene {

inline const std::string NAMESPACE = "Scene";

// The registry rows of this namespace (ScenePayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Scene
