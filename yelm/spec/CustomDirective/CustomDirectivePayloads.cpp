/*
 * Creates ExecuteDeviceSkill, the one payload class with a row in this namespace, from its wire
 * name.
 */
#include "yelm/spec/CustomDirective/CustomDirectivePayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::CustomDirective {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<ExecuteDeviceSkill>::create(name, out);
}

}  // namespace yelm::CustomDirective
