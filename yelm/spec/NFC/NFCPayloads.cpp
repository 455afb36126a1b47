#include "yelm/spec/NFC/NFCPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::NFC {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<TurnOff, TurnOn>::create(name, out);
}

}  // namespace yelm::NFC
