/*
 * Creates a WeatherV2 object by name, through a PayloadRows table of one class.
 */
#include "yelm/spec/Template/WeatherV2.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createWeatherV2(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<WeatherV2>::create(name, out);
}

}  // namespace yelm::Template
