#include "yelm/spec/Execution/ExecutionPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Execution {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Group, InstructionControl, RequestControl>::create(name, out);
}

}  // namespace yelm::Execution
