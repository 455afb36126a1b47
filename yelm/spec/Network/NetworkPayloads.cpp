#include "yelm/spec/Network/NetworkPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Network {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Switch, TurnOff, TurnOn>::create(name, out);
}

}  // namespace yelm::Network
