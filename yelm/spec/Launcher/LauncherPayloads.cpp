#include "yelm/spec/Launcher/LauncherPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Launcher {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<LaunchApp, LaunchGeneralQuickApp, LaunchQuickApp, LaunchShortcut>::create(name, out);
}

}  // namespace yelm::Launcher
