/*
 * Creates the three GPS switch commands by name; any other name returns false.
 */
#include "yelm/spec/GPS/GPSPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::GPS {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Switch, TurnOff, TurnOn>::create(name, out);
}

}  // namespace yelm::GPS
