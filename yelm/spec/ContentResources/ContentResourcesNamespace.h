// The ContentResources namespace: orders to play, subscribe to or unsubscribe from a content resource.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::ContentResources {

inline const std::string NAMESPACE = "ContentResources";

// The registry rows of this namespace (ContentResourcesPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::ContentResources
