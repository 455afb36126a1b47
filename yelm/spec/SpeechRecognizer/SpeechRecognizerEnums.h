// Enumerations of the SpeechRecognizer namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::SpeechRecognizer {

YELM_ENUM(AudioProcessMode, audioProcessMode, "UNKNOWN", "STORAGE", "STORAGE_ONLY")
YELM_ENUM(ScenarioType, scenarioType, "SIMULTANEOUS_TRANSLATION", "VIDEO_TRANSLATION", "ORAL_EXAMINATION")
YELM_ENUM(WrapMode, wrapMode, "UNKNOWN", "VAD", "PERIOD")

}  // namespace yelm::SpeechRecognizer
