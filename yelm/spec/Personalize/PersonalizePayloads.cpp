#include "yelm/spec/Personalize/PersonalizePayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Personalize {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Execute>::create(name, out);
}

}  // namespace yelm::Personalize
