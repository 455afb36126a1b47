// Enumerations of the AudioPlayer namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::AudioPlayer {

// Also used by display template cards.
YELM_ENUM(PlayBehavior, playBehavior, "UNKNOWN", "REPLACE_ALL", "APPEND", "REPLACE_PENDING", "INSERT_FRONT")
YELM_ENUM(PlaybackStatus, playbackStatus, "UNKNOWN", "STOP", "PLAYING", "PAUSE")
YELM_ENUM(PlayMode, playMode, "UNKNOWN", "SINGLE", "LIST", "SEQUENCE", "RANDOM", "NONE")
YELM_ENUM(FavoritesType, favoritesType, "UNKNOWN", "MUSIC", "STATION", "FAV_LIST")
YELM_ENUM(PlaybackSwitch, playbackSwitch, "UNKNOWN", "PAUSE", "MANUALLY_NEXT", "AUTOMATICALLY_NEXT",
          "MANUALLY_OTHER")
// No UNKNOWN: any other text is NEXT.
YELM_ENUM(SkipControl, skipControl, "NEXT", "PREV")

}  // namespace yelm::AudioPlayer
