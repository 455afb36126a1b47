// The AudioPlayer namespace: the cloud's orders to play audio and the device's reports of what it plays.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::AudioPlayer {

inline const std::string NAMESPACE = "AudioPlayer";

// The registry rows of this namespace (AudioPlayerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::AudioPlayer
