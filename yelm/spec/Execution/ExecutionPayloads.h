// The payload classes of the Execution namespace: the cloud's execution behaviour and grouping of
// instructions, and the context in which the client names the processing it disables for a request.
#pragma once

#include <string>
#include <vector>

#include "yelm/spec/Execution/ExecutionEnums.h"
#include "yelm/spec/Execution/ExecutionNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Execution {

// ---- Instruction payloads.

struct InstructionControl : BoundPayload<InstructionControl, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Execution", "InstructionControl");
    Behavior behavior{};

    template <class V>
    void fields(V& v) {
        v.field("behavior", behavior);
    }
};

struct Group : BoundPayload<Group, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Execution", "Group");
    std::vector<std::string> ids;
    GroupCategory category{};

    template <class V>
    void fields(V& v) {
        v.field("ids", ids);
        v.field("category", category, returnZero);  // any string is "CONCURRENT"
    }
};

// ---- Context payload.

// The engine's time-out handling reads "disabled" of the one attached to an event.
struct RequestControl : BoundPayload<RequestControl, ContextPayload> {
    YELM_PAYLOAD_NAMES("Execution", "RequestControl");
    std::vector<DisabledType> disabled;

    template <class V>
    void fields(V& v) {
        v.field("disabled", disabled);
    }
};

}  // namespace yelm::Execution
