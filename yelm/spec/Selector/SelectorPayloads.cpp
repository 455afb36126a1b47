#include "yelm/spec/Selector/SelectorPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Selector {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Select>::create(name, out);
}

}  // namespace yelm::Selector
