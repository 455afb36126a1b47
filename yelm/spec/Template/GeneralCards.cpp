#include "yelm/spec/Template/GeneralCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createGeneralCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<DynamicDialogFlow, General, General2, ImageCard>::create(name, out);
}

}  // namespace yelm::Template
