// The authorisation capability: serves the engine the access token of the last sign-in (held by the engine
// host) and its expiry. A forced refresh asks the account service for a new access token through the engine
// host, and hands back the held one only when none comes. The authorisation code is a configured value, handed to the engine only.
//
// Thread safety: called on the long-connection and worker threads; the expiry is atomic and the token and
// lifetime are read under the engine host's mutex.
#pragma once

#include <atomic>
#include <cstdint>

#include "yelm/core/Capability.h"

class YelmEngine;

class AuthCapabilityImpl final : public yelm::AuthCapability {
  public:
    static constexpr const char kLogTag[] = "[custom]---AuthCapabilityImpl";
    // The expiry assumed while the sign-in gave no positive lifetime.
    static constexpr int64_t kDefaultLifetimeSeconds = 7200;

    explicit AuthCapabilityImpl(const YelmEngine& host);

    bool onAuthSuccess(int code) override;
    std::string onGetAuthCode() override;
    bool onGetToken(int authType, bool forceRefresh, std::string& token) override;
    int64_t onGetExpireAt() override;
    std::shared_ptr<yelm::AuthorizationTokens> onGetAuthorizationTokens() override;

  private:
    const YelmEngine& mHost;
    std::atomic<int64_t> mExpireAt{0};  // seconds since the epoch; 0 until first computed
};
