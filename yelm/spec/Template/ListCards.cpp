#include "yelm/spec/Template/ListCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createListCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Lists, QabotLists>::create(name, out);
}

}  // namespace yelm::Template
