#include "yelm/spec/BrightnessController/BrightnessControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::BrightnessController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AdjustBrightness, SetBrightness>::create(name, out);
}

}  // namespace yelm::BrightnessController
