// Enumerations of the Speaker namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Speaker {

YELM_ENUM(StreamType, streamType, "UNKNOWN", "MEDIA", "RING", "NOTIFICATION", "ORVANE_VOICE_ASSISTANT",
          "ALARM", "TV_KARAOKE_MICROPHONE")
YELM_ENUM(VolumeUnit, volumeUnit, "UNKNOWN", "PERCENT", "ABSOLUTE")

}  // namespace yelm::Speaker
