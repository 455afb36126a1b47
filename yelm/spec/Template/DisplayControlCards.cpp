#include "yelm/spec/Template/DisplayControlCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createDisplayControlCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AdjustProgress, Details, Help, Query, Scenes, SetDisplayProperty, ShowOneCard>::create(
        name, out);
}

}  // namespace yelm::Template
