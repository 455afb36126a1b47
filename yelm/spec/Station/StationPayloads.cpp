#include "yelm/spec/Station/StationPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Station {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<DisplayDetails>::create(name, out);
}

}  // namespace yelm::Station
