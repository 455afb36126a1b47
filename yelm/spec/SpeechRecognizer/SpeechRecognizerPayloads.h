// The payload classes of the SpeechRecognizer namespace: the client's recognition request and audio-stream
// markers, the cloud's results and listening-time instructions, the voiceprint messages, and the wake-up-word
// context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Settings/SettingsTypes.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerEnums.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerNamespace.h"

namespace yelm::SpeechRecognizer {

// ---- Nested value types of the recognition request.

struct RecognizeTranslationParam : BoundPayload<RecognizeTranslationParam> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    std::string dest_lang;
    Optional<std::string> version;
    Optional<WrapMode> wrap_mode;
    Optional<bool> retranslation;
    Optional<float> retranslation_rate;

    template <class V>
    void fields(V& v) {
        v.field("dest_lang", dest_lang);
        v.field("version", version);
        v.field("wrap_mode", wrap_mode);
        v.field("retranslation", retranslation);
        v.field("retranslation_rate", retranslation_rate);
    }
};

struct VideoTranslationParam : BoundPayload<VideoTranslationParam> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    std::string dest_lang;
    Optional<std::string> url;

    template <class V>
    void fields(V& v) {
        v.field("dest_lang", dest_lang);
        v.field("url", url);
    }
};

struct OralExaminationParam : BoundPayload<OralExaminationParam> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    std::string oral_text;

    template <class V>
    void fields(V& v) {
        v.field("oral_text", oral_text);
    }
};

struct RecognizeScenario : BoundPayload<RecognizeScenario> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    ScenarioType type{};
    Optional<std::shared_ptr<RecognizeTranslationParam>> translation_param;
    Optional<std::shared_ptr<VideoTranslationParam>> video_translation_param;
    Optional<std::shared_ptr<OralExaminationParam>> oral_examination_param;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("translation_param", translation_param);
        v.field("video_translation_param", video_translation_param);
        v.field("oral_examination_param", oral_examination_param);
    }
};

struct AudioProcess : BoundPayload<AudioProcess> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    AudioProcessMode enable{};

    template <class V>
    void fields(V& v) {
        v.field("enable", enable);
    }
};

// Its writer fails without an audio process; the classes that hold it ignore that result.
struct PostBack : BoundPayload<PostBack> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    std::shared_ptr<AudioProcess> audio_process;

    template <class V>
    void fields(V& v) {
        v.field("audio_process", audio_process);
    }
};

// ---- Nested value types of the results.

struct RecognizeTranslationResult : BoundPayload<RecognizeTranslationResult> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    std::string dest_text;
    std::string dest_lang;
    bool need_update = false;
    Optional<bool> is_asr_last;
    Optional<bool> is_translation_last;
    Optional<int32_t> seg_id;

    template <class V>
    void fields(V& v) {
        v.field("dest_text", dest_text);
        v.field("dest_lang", dest_lang);
        v.field("need_update", need_update);
        v.field("is_asr_last", is_asr_last);
        v.field("is_translation_last", is_translation_last);
        v.field("seg_id", seg_id);
    }
};

struct RecognizeResultItem : BoundPayload<RecognizeResultItem> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    std::string text;
    Optional<std::string> vendor;
    Optional<double> confidence;
    Optional<std::vector<std::shared_ptr<RecognizeTranslationResult>>> translation;
    Optional<int64_t> begin_offset;
    Optional<int64_t> end_offset;
    Optional<int64_t> asr_binary_offset;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("vendor", vendor);
        v.field("confidence", confidence);
        v.field("translation", translation);
        v.field("begin_offset", begin_offset);
        v.field("end_offset", end_offset);
        v.field("asr_binary_offset", asr_binary_offset);
    }
};

struct VoiceprintRecognitionResult : BoundPayload<VoiceprintRecognitionResult> {
    static constexpr char LOG_TAG[] = "SpeechRecognizer";
    std::string id;
    std::string nick_name;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("nick_name", nick_name);
    }
};

// ---- Event payloads.

// Opens a recognition; the engine's managers recognise it by its full name.
struct Recognize : BoundPayload<Recognize, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "Recognize");
    Optional<bool> remove_end_punctuation;
    Optional<std::shared_ptr<PostBack>> post_back;
    Optional<std::shared_ptr<Settings::AsrConfig>> asr;
    Optional<std::shared_ptr<Settings::TtsConfig>> tts;
    Optional<std::shared_ptr<Settings::PreAsrConfig>> pre_asr;
    Optional<std::shared_ptr<RecognizeScenario>> scenario;

    template <class V>
    void fields(V& v) {
        v.field("remove_end_punctuation", remove_end_punctuation);
        v.field("post_back", post_back);
        v.field("asr", asr);
        v.field("tts", tts);
        v.field("pre_asr", pre_asr);
        v.field("scenario", scenario);
    }
};

// Events without fields. RecognizeStreamFinished ends the uploaded audio; Cancel interrupts a recognition.
struct Cancel : BoundPayload<Cancel, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "Cancel");
};
struct RecognizeStreamFinished : BoundPayload<RecognizeStreamFinished, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "RecognizeStreamFinished");
};
struct RecognizeStreamStarted : BoundPayload<RecognizeStreamStarted, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "RecognizeStreamStarted");
};
struct VoiceprintIdle : BoundPayload<VoiceprintIdle, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "VoiceprintIdle");
};

// ---- Instruction payloads.

struct RecognizeResult : BoundPayload<RecognizeResult, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "RecognizeResult");
    bool is_final = false;
    std::vector<std::shared_ptr<RecognizeResultItem>> results;

    template <class V>
    void fields(V& v) {
        v.field("is_final", is_final);
        v.field("results", results);
    }
};

struct ExpectSpeech : BoundPayload<ExpectSpeech, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "ExpectSpeech");
    Optional<int32_t> timeout;
    Optional<int32_t> timeout_in_ms;
    Optional<std::shared_ptr<PostBack>> post_back;
    Optional<int32_t> vad_idle_in_ms;
    Optional<bool> renew_session_after_timeout;

    template <class V>
    void fields(V& v) {
        v.field("timeout", timeout);
        v.field("timeout_in_ms", timeout_in_ms);
        v.field("post_back", post_back);
        v.field("vad_idle_in_ms", vad_idle_in_ms);
        v.field("renew_session_after_timeout", renew_session_after_timeout);
    }
};

struct ExtendSpeech : BoundPayload<ExtendSpeech, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "ExtendSpeech");
    Optional<int32_t> timeout_in_ms;

    template <class V>
    void fields(V& v) {
        v.field("timeout_in_ms", timeout_in_ms);
    }
};

struct VoiceprintRecognizeResult : BoundPayload<VoiceprintRecognizeResult, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "VoiceprintRecognizeResult");
    std::shared_ptr<VoiceprintRecognitionResult> result;

    template <class V>
    void fields(V& v) {
        v.field("result", result);
    }
};

struct VoiceprintRegistrationResult : BoundPayload<VoiceprintRegistrationResult, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "VoiceprintRegistrationResult");
    std::string id;
    int32_t status_code = 0;
    Optional<std::string> message;
    Optional<std::string> nick_name;
    Optional<bool> is_finished;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("status_code", status_code);
        v.field("message", message);
        v.field("nick_name", nick_name);
        v.field("is_finished", is_finished);
    }
};

struct VoiceprintRegistrationStep : BoundPayload<VoiceprintRegistrationStep, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "VoiceprintRegistrationStep");
    int32_t all = 0;
    int32_t current = 0;

    template <class V>
    void fields(V& v) {
        v.field("all", all);
        v.field("current", current);
    }
};

// Instructions without fields. StopCapture is also built locally when the voice-activity detector hears the
// end of speech.
struct RecognizeVoiceprint : BoundPayload<RecognizeVoiceprint, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "RecognizeVoiceprint");
};
struct RegisterVoiceprint : BoundPayload<RegisterVoiceprint, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "RegisterVoiceprint");
};
struct StopCapture : BoundPayload<StopCapture, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "StopCapture");
};

// ---- Context payload.

struct RecognizeState : BoundPayload<RecognizeState, ContextPayload> {
    YELM_PAYLOAD_NAMES("SpeechRecognizer", "RecognizeState");
    std::string wakeup_word;

    template <class V>
    void fields(V& v) {
        v.field("wakeup_word", wakeup_word);
    }
};

}  // namespace yelm::SpeechRecognizer
