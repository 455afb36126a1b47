#include "yelm/spec/Bluetooth/BluetoothPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Bluetooth {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Connect, Disconnect, Switch, TurnOff, TurnOn>::create(name, out);
}

}  // namespace yelm::Bluetooth
