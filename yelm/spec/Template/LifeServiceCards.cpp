#include "yelm/spec/Template/LifeServiceCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createLifeServiceCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<BuslineInfo, RestrictDriving, ShopRecommendation, SmartHotels, Stock>::create(name,
                                                                                                     out);
}

}  // namespace yelm::Template
