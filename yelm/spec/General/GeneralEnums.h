// Enumerations of the General namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::General {

// Ties the literals of four enumerations to values counted from zero in the order written, so
// SWITCH is ModeAction{2}. Reordering literals changes those values, and the first literal also
// stands in for an unknown string.
YELM_ENUM(ModeAction, modeAction, "OPEN", "CLOSE", "SWITCH")
YELM_ENUM(ModeType, modeType, "UNKNOWN", "SOUNDBOX", "TV")
YELM_ENUM(QueryItem, queryItem, "UNKNOWN", "MEDIA_VOLUME", "PLAYING_ITEM_ARTIST", "PLAYING_ITEM_TITLE",
          "PLAYER_LOOP_MODE", "BLUETOOTH_CONNECTED_STATUS", "DATA_TRAFFIC", "REMAINING_BATTERY",
          "BLUETOOTH_DEVICE_REMAINING_BATTERY", "EARPHONE_REMAINING_BATTERY", "SOUNDBOX_REMAINING_BATTERY",
          "ALARM_REMAINING_BATTERY")
YELM_ENUM(ResourceType, resourceType, "MUSIC", "SCENE", "VOICE", "SONG_LIST")

}  // namespace yelm::General
