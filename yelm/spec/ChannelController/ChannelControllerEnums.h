// Enumerations of the ChannelController namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::ChannelController {

YELM_ENUM(ChannelOperation, channelOperation, "UNKNOWN", "PREV", "NEXT", "RETURN")
// No UNKNOWN: any other text is STB.
YELM_ENUM(TVMode, tvMode, "STB", "ATV")
// Single literal: its field reads through returnZero.
YELM_ENUM(TVChannelStatus, tvChannelStatus, "PLAYING")

}  // namespace yelm::ChannelController
