#include "yelm/spec/InputController/InputControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::InputController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<SelectInput>::create(name, out);
}

}  // namespace yelm::InputController
