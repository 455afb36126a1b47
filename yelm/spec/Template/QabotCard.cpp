#include "yelm/spec/Template/QabotCard.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createQabotCard(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Qabot>::create(name, out);
}

}  // namespace yelm::Template
