// The emotion of synthesised speech. It stands in a header of its own because the speech-synthesis settings
// (Settings::TtsConfig) hold it as well as SpeechSynthesizer.Speak, and those settings are in turn a field of
// SpeechSynthesizer.Synthesize.
#pragma once

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerEnums.h"

namespace yelm::SpeechSynthesizer {

struct TTSEmotion : BoundPayload<TTSEmotion> {
    static constexpr char LOG_TAG[] = "SpeechSynthesizer";
    EmotionCategory category{};
    EmotionLevel level{};

    template <class V>
    void fields(V& v) {
        v.field("category", category);
        v.field("level", level);
    }
};

}  // namespace yelm::SpeechSynthesizer
