// The payload classes of the SpeechSettings namespace: the cloud sets the speech languages or reports one it
// does not support; the client reports an operated query.
#pragma once

#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/SpeechSettings/SpeechSettingsNamespace.h"

namespace yelm::SpeechSettings {

// ---- Instruction payloads.

struct SetLanguage : BoundPayload<SetLanguage, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechSettings", "SetLanguage");
    std::string asr;            // recognition language
    Optional<std::string> tts;  // synthesis language

    template <class V>
    void fields(V& v) {
        v.field("asr", asr);
        v.field("tts", tts);
    }
};

struct UnsupportedLanguage : BoundPayload<UnsupportedLanguage, InstructionPayload> {
    YELM_PAYLOAD_NAMES("SpeechSettings", "UnsupportedLanguage");
    std::string lang;

    template <class V>
    void fields(V& v) {
        v.field("lang", lang);
    }
};

// ---- Event payload.

struct OperatedQuery : BoundPayload<OperatedQuery, EventPayload> {
    YELM_PAYLOAD_NAMES("SpeechSettings", "OperatedQuery");
    std::string query;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
    }
};

}  // namespace yelm::SpeechSettings
