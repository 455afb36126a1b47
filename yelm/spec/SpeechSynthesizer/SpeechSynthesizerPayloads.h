// The payload classes of the SpeechSynthesizer namespace: the client's request for synthesised speech, and
// the cloud's speech and the end of its stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Settings/SettingsTypes.h"
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerNamespace.h"
#include "yelm/spec/SpeechSynthesizer/TTSEmotion.h"

namespace yelm::SpeechSynthesizer {

// ---- Event payload.

// Timed by the engine against the speech-synthesis response time-out.
struct Synthesize : BoundPayload<Synthesize, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechSynthesizer", "Synthesize");
    std::string text;
    Optional<std::shared_ptr<Settings::TtsConfig>> tts;
    Optional<bool> need_avatar;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("tts", tts);
        v.field("need_avatar", need_avatar);
    }
};

// ---- Instruction payloads.

struct Speak : BoundPayload<Speak, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechSynthesizer", "Speak");
    std::string text;
    Optional<std::string> url;
    Optional<int32_t> sample_rate;
    Optional<std::shared_ptr<TTSEmotion>> emotion;
    Optional<Common::Codec> codec;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("url", url);
        v.field("sample_rate", sample_rate);
        v.field("emotion", emotion);
        v.field("codec", codec);
    }
};

// Ends the speech stream; no fields.
struct FinishSpeakStream : BoundPayload<FinishSpeakStream, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechSynthesizer", "FinishSpeakStream");
};

}  // namespace yelm::SpeechSynthesizer
