// Enumerations of the PlaybackController namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::PlaybackController {

YELM_ENUM(AudioSourceType, audioSourceType, "UNKNOWN", "LOCAL", "NETWORK", "BLUETOOTH")
YELM_ENUM(CountType, countType, "UNKNOWN", "EPISODE", "LIST")
YELM_ENUM(SeekReference, seekReference, "UNKNOWN", "START", "CURRENT", "END")

}  // namespace yelm::PlaybackController
