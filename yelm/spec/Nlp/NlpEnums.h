// Enumerations of the Nlp namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Nlp {

YELM_ENUM(AuxiliaryIntentionType, auxiliaryIntentionType, "UNKNOWN", "STATION", "RADIO", "MUSIC", "VIDEO",
          "QA", "FAV_LIST", "PHONE", "VIDEORECOG", "SONGLIST", "WEATHER", "JOKE", "NEWS", "ANCIENT_POEM",
          "SECURITY", "SMART_APP", "TRANSLATION", "TRANSPORT_TICKET", "SPORTS", "BAIKE", "RECIPE",
          "CONSTELLATION", "VIOLATION", "ARITH", "RESTRICT_DRIVING", "SOUNDBOX_CONTROL", "TODOLIST", "TIME",
          "HOTEL", "LOTTERY", "EDUCATION", "MAPAPP", "VOICE")

}  // namespace yelm::Nlp
