// The payload classes of the Nlp namespace: the client's text requests, and the cloud's answer brackets,
// acknowledgements and request objects. InvokeNlpRequest is a field type of other namespaces' payloads.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Nlp/NlpEnums.h"
#include "yelm/spec/Nlp/NlpNamespace.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace yelm::Nlp {

// ---- Nested value type.

// One query text, carried inside alerts and display templates.
struct InvokeNlpRequest : BoundPayload<InvokeNlpRequest> {
    static constexpr char LOG_TAG[] = "Nlp";
    std::string query;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
    }
};

// ---- Event payloads.

// A text query; the empty text is a valid query.
struct Request : BoundPayload<Request, EventPayload> {
    YELM_PAYLOAD_NAMES("Nlp", "Request");
    std::string query;
    Optional<std::string> locale;
    Optional<std::shared_ptr<Settings::TtsConfig>> tts;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
        v.field("locale", locale);
        v.field("tts", tts);
    }
};

// More results of an earlier answer.
struct LoadMore : BoundPayload<LoadMore, EventPayload> {
    YELM_PAYLOAD_NAMES("Nlp", "LoadMore");
    std::string origin_id;
    Optional<std::string> token;
    Optional<int32_t> offset;
    Optional<int32_t> delta;

    template <class V>
    void fields(V& v) {
        v.field("origin_id", origin_id);
        v.field("token", token);
        v.field("offset", offset);
        v.field("delta", delta);
    }
};

struct PostBackRequest : BoundPayload<PostBackRequest, EventPayload> {
    YELM_PAYLOAD_NAMES("Nlp", "PostBackRequest");
    std::string token;

    template <class V>
    void fields(V& v) {
        v.field("token", token);
    }
};

// ---- Instruction payloads.

struct AuxiliaryIntention : BoundPayload<AuxiliaryIntention, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Nlp", "AuxiliaryIntention");
    AuxiliaryIntentionType type{};
    Json::Value intention;  // any JSON value but null, kept as it came

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("intention", intention);
    }
};

struct ConstructRequest : BoundPayload<ConstructRequest, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Nlp", "ConstructRequest");
    Json::Value request;  // any JSON value but null, kept as it came
    Optional<int32_t> trigger_after;

    template <class V>
    void fields(V& v) {
        v.field("request", request);
        v.field("trigger_after", trigger_after);
    }
};

struct EventACK : BoundPayload<EventACK, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Nlp", "EventACK");
    int32_t status = 0;

    template <class V>
    void fields(V& v) {
        v.field("status", status);
    }
};

// The brackets around the cloud's answer; the engine tracks usage by them.
struct StartAnswer : BoundPayload<StartAnswer, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Nlp", "StartAnswer");
};
struct FinishAnswer : BoundPayload<FinishAnswer, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Nlp", "FinishAnswer");
};

}  // namespace yelm::Nlp
