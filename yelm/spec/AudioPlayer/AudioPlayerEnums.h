// Enumerations of the AudioPlayer namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::AudioPlayer {

YELM_ENUM(PlaybackStatus, playbackStatus, "UNKNOWN", "STOP", "PLAYING", "PAUSE")
YELM_ENUM(PlayMode, playMode, "UNKNOWN", "SINGLE", "LIST", "SEQUENCE", "RANDOM", "NONE")

}  // namespace yelm::AudioPlayer
