#include "yelm/spec/Template/SportsCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createSportsCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<MatchUp, PlayerRecord>::create(name, out);
}

}  // namespace yelm::Template
