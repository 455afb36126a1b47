// Enumerations of the SpeechSynthesizer namespace: the two halves of a speech emotion.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::SpeechSynthesizer {

YELM_ENUM(EmotionCategory, emotionCategory, "DEFAULT", "HAPPY", "WARM", "ANGRY", "SAD", "SHY", "SURPRISE")
YELM_ENUM(EmotionLevel, emotionLevel, "LOW", "MEDIUM", "HIGH")

}  // namespace yelm::SpeechSynthesizer
