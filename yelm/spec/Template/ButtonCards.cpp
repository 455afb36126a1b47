#include "yelm/spec/Template/ButtonCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createButtonCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<ConfirmCancelBox, SingleButton, Toast, TouchBar>::create(name, out);
}

}  // namespace yelm::Template
