#include "yelm/spec/RobotController/RobotControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::RobotController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Operate>::create(name, out);
}

}  // namespace yelm::RobotController
