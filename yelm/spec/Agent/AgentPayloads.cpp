#include "yelm/spec/Agent/AgentPayloads.h"

#include "yelm/spec/JsonFields.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/PayloadRows.h"

namespace yelm::Agent {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Answer, Forward, Query>::create(name, out);
}

bool readForward(std::shared_ptr<Instruction>& forward, const Json::Value& json) {
    if (json.isNull()) {
        forward.reset();  // as any required object that is absent
        return false;
    }
    // An object or array has no text form: it gives "", which parses as no instruction.
    forward = buildInstructionFromString(jsonScalarText(json));
    return true;
}

bool writeForward(const std::shared_ptr<Instruction>& forward, Json::Value& out) {
    if (!forward) {
        return false;
    }
    forward->toJson(out);  // the nested instruction's own result does not count
    return true;
}

}  // namespace yelm::Agent
