#include "yelm/spec/Alerts/AlertsPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Alerts {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AlertsResult, ChimeHourly, DeleteAlert, DeleteAlerts, DeliverAlertIntention, SetAlert,
                       SetAlerts, SetTODO, StopAlert, StoreAlerts, UpdateAlertStatus, UpdateAlerts,
                       UploadAlerts>::create(name, out);
}

}  // namespace yelm::Alerts
