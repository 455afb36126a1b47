// Enumerations of the VideoPlayer namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::VideoPlayer {

// Not the audio player's status: "PAUSE" reads as "UNKNOWN" here.
YELM_ENUM(PlaybackStatus, playbackStatus, "UNKNOWN", "PLAYING")

}  // namespace yelm::VideoPlayer
