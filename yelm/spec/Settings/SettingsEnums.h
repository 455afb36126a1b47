// Enumerations of the Settings namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Settings {

YELM_ENUM(PlayerType, playerType, "UNKNOWN", "AUDIO", "VIDEO")
YELM_ENUM(PlayerSource, playerSource, "UNKNOWN", "AUTO", "QQ_MUSIC", "KW_MUSIC", "TELMUK_MUSIC",
          "NETEASE_MUSIC", "KUGOU_MUSIC")
YELM_ENUM(SDKLanguage, sdkLanguage, "JAVA", "CPP", "C")
YELM_ENUM(TVLicense, tvLicense, "UNKNOWN", "ICNTV", "GITV")
YELM_ENUM(TtsAudioType, ttsAudioType, "UNKNOWN", "STREAM", "URL")

}  // namespace yelm::Settings
