/*
 * Creates six payloads, instructions, events and contexts alike, by wire name; DeviceResult is
 * nested in others and has no row.
 */
#include "yelm/spec/DeviceBinding/DeviceBindingPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::DeviceBinding {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<PairBluetooth, PairDevices, PairDevicesResult, ScanDeviceState, ScanDevices,
                       ScanDevicesResult>::create(name, out);
}

}  // namespace yelm::DeviceBinding
