#include "yelm/spec/WearableController/WearableControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::WearableController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<CheckStatus, Execute, PropertyResults, SetProperty, Switch>::create(name, out);
}

}  // namespace yelm::WearableController
