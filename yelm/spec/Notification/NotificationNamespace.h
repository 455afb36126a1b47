// The Notification namespace: notification banners.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Notification {

inline const std::string NAMESPACE = "Notification";

// The registry rows of this namespace (NotificationPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Notification
