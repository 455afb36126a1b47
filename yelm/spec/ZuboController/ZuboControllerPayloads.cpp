#include "yelm/spec/ZuboController/ZuboControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::ZuboController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<OfflineExecute, Operate>::create(name, out);
}

}  // namespace yelm::ZuboController
