// The connection capability: reports connection changes on standard output and the debugger output and
// answers the engine's network questions with fixed values. Nothing reacts to a lost connection: the engine
// reconnects by itself.
//
// Thread safety: stateless; called on the long-connection thread (and the thread that starts the engine).
#pragma once

#include "yelm/core/Capability.h"

class ConnectionCapabilityImpl final : public yelm::ConnectionCapability {
  public:
    // Wi-Fi, in the engine's numbering.
    static constexpr int kNetworkTypeWifi = 1;
    static constexpr const char kNetworkName[] = "lmfkjaak-4r";
    static constexpr int kUnknownSignalLevel = -1;

    void onConnected() override;
    void onDisconnected() override;
    int getNetworkType() override;
    void onLastPackageSend(const std::string& eventId) override;
    void getNetworkName(std::string& name) override;
    int getWifiSignalLevel() override;
};
