// The Alerts namespace: alarms, reminders, timers, birthdays and anniversaries between the cloud and the
// device.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Alerts {

inline const std::string NAMESPACE = "Alerts";

// The registry rows of this namespace (AlertsPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Alerts
