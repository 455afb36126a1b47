#include "yelm/spec/Notification/NotificationPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Notification {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<General>::create(name, out);
}

}  // namespace yelm::Notification
