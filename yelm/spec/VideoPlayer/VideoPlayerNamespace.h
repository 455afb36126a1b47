// The VideoPlayer namespace: the cloud's orders to play videos and the device's report of whether it plays.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::VideoPlayer {

inline const std::string NAMESPACE = "VideoPlayer";

// The registry rows of this namespace (VideoPlayerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::VideoPlayer
