#include "yelm/spec/TVController/TVControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::TVController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Operate, State>::create(name, out);
}

}  // namespace yelm::TVController
