/*
 * Callbacks only print and queries only hand back header constants, so no call depends on an
 * earlier one.
 */
#include "push/ConnectionCapabilityImpl.h"

#include "platform/debug_out.h"
#include "push/ConsoleOutput.h"

void ConnectionCapabilityImpl::onConnected() {
    ConsoleOutput("ConnectionCapabilityImpl::onConnected\n");
    platform::DebugOutput("====> ConnectionCapabilityImpl::onConnected");
}

void ConnectionCapabilityImpl::onDisconnected() {
    ConsoleOutput("[ERROR]ConnectionCapabilityImpl::onDisconnected\n");
    platform::DebugOutput("====> [ERROR]ConnectionCapabilityImpl::onDisconnected");
}

// Stays Wi-Fi even after onDisconnected, since nothing here records the connection's state.
int ConnectionCapabilityImpl::getNetworkType() {
    return kNetworkTypeWifi;
}

// Joined into one string because ConsoleOutput keeps only a single call's text together.
void ConnectionCapabilityImpl::onLastPackageSend(const std::string& eventId) {
    ConsoleOutput("ConnectionCapabilityImpl::onLastPackageSend:" + eventId + "\n");
}

void ConnectionCapabilityImpl::getNetworkName(std::string& name) {
    name = kNetworkName;
}

int ConnectionCapabilityImpl::getWifiSignalLevel() {
    return kUnknownSignalLevel;
}
