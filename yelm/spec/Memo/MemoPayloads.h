// The payload classes of the Memo namespace.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Memo/MemoNamespace.h"

namespace yelm::Memo {

// ---- Instruction payloads.

// CreateResponse and DeleteResponse share this layout.
template <class Self>
struct MemoResponse : BoundPayload<Self, InstructionPayload> {
    // Starts as false, so a new response whose result is missing or of the wrong type reads as
    // false.
    bool result = false;
    std::string memo_id;

    // Reading follows this order and stops at the first field that fails: a result given as the
    // text "true" fails, and memo_id then stays empty even when the JSON has one.
    template <class V>
    void fields(V& v) {
        v.field("result", result);
        v.field("memo_id", memo_id);
    }
};

// Passes itself through MemoResponse to BoundPayload, so the binding works on this class rather
// than on the shared layout.
struct CreateResponse : MemoResponse<CreateResponse> {
    YELM_PAYLOAD_NAMES("Memo", "CreateResponse");
};

struct DeleteResponse : MemoResponse<DeleteResponse> {
    YELM_PAYLOAD_NAMES("Memo", "DeleteResponse");
};

struct StartMultipleTurn : BoundPayload<StartMultipleTurn, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Memo", "StartMultipleTurn");
};

// ---- Event payloads.

struct Delete : BoundPayload<Delete, EventPayload> {
    YELM_PAYLOAD_NAMES("Memo", "Delete");
    std::string memo_id;

    template <class V>
    void fields(V& v) {
        v.field("memo_id", memo_id);
    }
};

struct GetMore : BoundPayload<GetMore, EventPayload> {
    YELM_PAYLOAD_NAMES("Memo", "GetMore");
    std::string cursor;
    // Absent and null both leave it unset, and an unset size is not written out; 2.5 is refused
    // and leaves 0 behind.
    Optional<int32_t> size;

    // The cursor is required but may be empty. Without it reading fails before size is reached, so
    // size stays unset.
    template <class V>
    void fields(V& v) {
        v.field("cursor", cursor);
        v.field("size", size);
    }
};

struct MultipleTurnFinished : BoundPayload<MultipleTurnFinished, EventPayload> {
    YELM_PAYLOAD_NAMES("Memo", "MultipleTurnFinished");
    std::string content;
    std::string memo_id;

    template <class V>
    void fields(V& v) {
        v.field("content", content);
        v.field("memo_id", memo_id);
    }
};

struct MultipleTurnStarted : BoundPayload<MultipleTurnStarted, EventPayload> {
    YELM_PAYLOAD_NAMES("Memo", "MultipleTurnStarted");
};

}  // namespace yelm::Memo
