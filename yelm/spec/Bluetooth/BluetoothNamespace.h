// The Bluetooth namespace: switch commands for the device's Bluetooth radio.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Bluetooth {

inline const std::string NAMESPACE = "Bluetooth";

// The registry rows of this namespace (BluetoothPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Bluetooth
