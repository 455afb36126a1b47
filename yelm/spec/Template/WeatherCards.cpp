/*
 * Creates a Weather object by name, through a PayloadRows table with this one class.
 */
#include "yelm/spec/Template/WeatherCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createWeatherCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Weather>::create(name, out);
}

}  // namespace yelm::Template
