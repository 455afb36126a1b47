// What an authentication provider takes from its engine: the configuration, the capability table, the client
// information's two device ids, the clock, the worker's token-refresh queue, and the endpoint table and
// deployment settings its requests are built from. `AuthProviderFactory` fills one over an EngineImpl; tests
// fill their own.
//
// Thread safety: the functions are called from every thread that asks the provider for a header (long
// connection, worker, host threads), so they must be safe from any thread. `getCapability` must not be called
// with the engine's capability mutex held: a provider looks capabilities up in its constructor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "yelm/base/TimeUtils.h"
#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/net/EndPointHosts.h"

namespace yelm {

class HttpCancel;

struct AuthProviderEngine {
    // Never null.
    std::shared_ptr<YelmConfig> config;
    // The capability registered under a registry name, or null; empty: none registered.
    std::function<std::shared_ptr<Capability>(const std::string& name)> getCapability;
    // The client information's "device_id" and "zubo_did" (empty when it has none).
    std::string deviceId;
    std::string zuboDid;
    // Milliseconds since the Unix epoch; empty: the wall clock.
    std::function<int64_t()> clockMillis;
    // Queues the worker's background token refresh (at most one waits); empty: nothing is queued.
    std::function<void()> addRefreshTokenJob;
    // The endpoint table token URLs come from; null: EndPointUrls::active(). Must outlive the provider.
    const EndPointUrls* urls = nullptr;
    // Where the anonymous provider's AES key and IV come from; null: DeploymentSettings::current().
    std::shared_ptr<const DeploymentSettings> settings;
    // Carried by every token request (Http::setCancel); null: never cancelled.
    std::shared_ptr<HttpCancel> httpCancel;

    template <typename T>
    std::shared_ptr<T> capability() const {
        return getCapability ? std::dynamic_pointer_cast<T>(getCapability(T::NAME)) : nullptr;
    }
    int64_t nowMillis() const { return clockMillis ? clockMillis() : TimeUtils::currentTimeMillis(); }
    int64_t nowSeconds() const { return nowMillis() / 1000; }
};

}  // namespace yelm
