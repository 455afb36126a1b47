/*
 * Creates the device-list, switch-panel, switch-panel-list or table payload for a name through
 * PayloadRows.
 */
#include "yelm/spec/Template/PanelCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createPanelCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<DeviceList, SwitchPanel, SwitchPanelList, Table>::create(name, out);
}

}  // namespace yelm::Template
