// The PlaybackController namespace: the cloud's transport orders to the device's media playback.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::PlaybackController {

inline const std::string NAMESPACE = "PlaybackController";

// The registry rows of this namespace (PlaybackControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::PlaybackController
