// The payload classes of the SpeechWakeup namespace: the wake-up event with its wake-up, audio and acoustic
// information, and the end of the wake-up audio stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/SpeechWakeup/SpeechWakeupNamespace.h"

namespace yelm::SpeechWakeup {

// ---- Nested value types.

struct WakeupInfo : BoundPayload<WakeupInfo> {
    static constexpr char LOG_TAG[] = "SpeechWakeup";
    std::string vendor;
    std::string type;
    Optional<std::string> word;
    Optional<int64_t> ts;

    template <class V>
    void fields(V& v) {
        v.field("vendor", vendor);
        v.field("type", type);
        v.field("word", word);
        v.field("ts", ts);
    }
};

struct AudioMeta : BoundPayload<AudioMeta> {
    static constexpr char LOG_TAG[] = "SpeechWakeup";
    std::string codec;  // plain text, not an enumeration
    int32_t channel = 0;
    int32_t rate = 0;
    std::string type;
    int32_t duration_in_ms = 0;
    Optional<int64_t> wakeup_time;

    template <class V>
    void fields(V& v) {
        v.field("codec", codec);
        v.field("channel", channel);
        v.field("rate", rate);
        v.field("type", type);
        v.field("duration_in_ms", duration_in_ms);
        v.field("wakeup_time", wakeup_time);
    }
};

// Every field is optional: {} reads, and a new object writes {}.
struct AcousticInfo : BoundPayload<AcousticInfo> {
    static constexpr char LOG_TAG[] = "SpeechWakeup";
    Optional<std::string> group_id;
    Optional<std::string> group_info;
    Optional<std::string> wakeup_word_id;
    Optional<int64_t> sse_wakeup_ts;
    Optional<std::vector<float>> voiceprint_enroll_scores;
    Optional<std::string> wakeup_model_version;

    template <class V>
    void fields(V& v) {
        v.field("group_id", group_id);
        v.field("group_info", group_info);
        v.field("wakeup_word_id", wakeup_word_id);
        v.field("sse_wakeup_ts", sse_wakeup_ts);
        v.field("voiceprint_enroll_scores", voiceprint_enroll_scores);
        v.field("wakeup_model_version", wakeup_model_version);
    }
};

// ---- Event payloads.

// Cannot be written without its wake-up and audio information.
struct Wakeup : BoundPayload<Wakeup, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechWakeup", "Wakeup");
    std::shared_ptr<WakeupInfo> wakeup_info;
    std::shared_ptr<AudioMeta> audio_meta;
    Optional<std::shared_ptr<AcousticInfo>> acoustic_info;
    Optional<bool> recognize_voice_print;
    Optional<bool> recognize_followed;

    template <class V>
    void fields(V& v) {
        v.field("wakeup_info", wakeup_info);
        v.field("audio_meta", audio_meta);
        v.field("acoustic_info", acoustic_info);
        v.field("recognize_voice_print", recognize_voice_print);
        v.field("recognize_followed", recognize_followed);
    }
};

// Ends the wake-up audio; no fields.
struct WakeupStreamFinished : BoundPayload<WakeupStreamFinished, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechWakeup", "WakeupStreamFinished");
};

}  // namespace yelm::SpeechWakeup
