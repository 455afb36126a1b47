// The payload classes of the Agent namespace, all instructions.
#pragma once

#include <json/json.h>

#include <memory>
#include <string>

#include "yelm/spec/Agent/AgentEnums.h"
#include "yelm/spec/Agent/AgentNamespace.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Instruction.h"

namespace yelm::Agent {

struct Answer : BoundPayload<Answer, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Agent", "Answer");
    Json::Value answer;  // any JSON value but null

    template <class V>
    void fields(V& v) {
        v.field("answer", answer);
    }
};

// "forward" arrives as the text of a whole instruction message and leaves as that message's object. A text
// that does not parse as an instruction leaves the member null without failing the read; only a missing or
// null value fails it. Writing a null member fails, so the field stands as null in the output.
bool readForward(std::shared_ptr<Instruction>& forward, const Json::Value& json);
bool writeForward(const std::shared_ptr<Instruction>& forward, Json::Value& out);

struct Forward : BoundPayload<Forward, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Agent", "Forward");
    std::shared_ptr<Instruction> forward;
    Target target{};

    template <class V>
    void fields(V& v) {
        v.custom("forward", forward, readForward, writeForward);
        v.field("target", target);
    }
};

struct Query : BoundPayload<Query, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Agent", "Query");
    std::string query;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
    }
};

}  // namespace yelm::Agent
