// The payload classes of the Dialog namespace: the cloud's instructions that end, judge, reject, cache and
// steer multiple-turn and continuous dialogues, and the client's dialogue-state context.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/Dialog/DialogEnums.h"
#include "yelm/spec/Dialog/DialogNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Dialog {

// ---- Instruction payloads.

struct CacheInstructions : BoundPayload<CacheInstructions, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "CacheInstructions");
    int32_t duration_in_ms = 0;

    template <class V>
    void fields(V& v) {
        v.field("duration_in_ms", duration_in_ms);
    }
};

struct JudgeFinish : BoundPayload<JudgeFinish, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "JudgeFinish");
    JudgeFinishSource source{};

    template <class V>
    void fields(V& v) {
        v.field("source", source, returnZero);  // any string is "NEARBY_AWAKE"
    }
};

struct MultipleTurnInProgress : BoundPayload<MultipleTurnInProgress, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "MultipleTurnInProgress");
    std::string name;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
    }
};

struct Reject : BoundPayload<Reject, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "Reject");
    std::string query;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
    }
};

// Instructions without fields. The push host logs the end of the dialogue on Finish.
struct EnterTemporaryContinuousDialog : BoundPayload<EnterTemporaryContinuousDialog, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "EnterTemporaryContinuousDialog");
};
struct ExitContinuousDialog : BoundPayload<ExitContinuousDialog, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "ExitContinuousDialog");
};
struct ExitMultipleTurn : BoundPayload<ExitMultipleTurn, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "ExitMultipleTurn");
};
struct Finish : BoundPayload<Finish, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "Finish");
};
struct TurnOffContinuousDialog : BoundPayload<TurnOffContinuousDialog, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "TurnOffContinuousDialog");
};
struct TurnOnContinuousDialog : BoundPayload<TurnOnContinuousDialog, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "TurnOnContinuousDialog");
};

// ---- Context payload.

// Every field is optional: {} reads, and a new object writes {}.
struct DialogState : BoundPayload<DialogState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Dialog", "DialogState");
    Optional<bool> continuous_dialog;
    Optional<bool> is_interruptable;
    Optional<Scene::SceneType> scene;

    template <class V>
    void fields(V& v) {
        v.field("continuous_dialog", continuous_dialog);
        v.field("is_interruptable", is_interruptable);
        v.field("scene", scene);
    }
};

}  // namespace yelm::Dialog
