// What the network layer's objects take from their engine, declared once: the engine fills one
// `EngineServices` for each object it makes (HTTP-DNS, cloud control, transport encryption, authentication
// providers) and the object keeps a copy. The long connection reaches the rest of the engine through
// `WsClientEngine` (WsClientEngine.h), which hands out this value for each attempt.
//
// The engine's maker is below; tests fill theirs from FakeEngineServices.h.
//
// Thread safety: the functions are called from every thread that uses an object (long connection, worker,
// host threads), so they must be safe from any thread. `getCapability` must not be called with the engine's
// capability mutex held: a provider looks capabilities up in its constructor. `getAuthorization` may fetch a
// token from the token service and so blocks for as long as that request.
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

class EngineImpl;
class HttpCancel;

struct EngineServices {
    // Never null.
    std::shared_ptr<YelmConfig> config;
    // The capability registered under a registry name (Capability.h), or null; empty: none registered.
    std::function<std::shared_ptr<Capability>(const std::string& name)> getCapability;
    // The authentication type, and the client information's "device_id" (prefix of stored records) and
    // "zubo_did" (empty when it has none).
    int authType = 0;
    std::string deviceId;
    std::string zuboDid;
    // Milliseconds since the Unix epoch; empty: the wall clock.
    std::function<int64_t()> clockMillis;
    // Queues an HTTP-DNS look-up of the URL's host on the engine's worker; empty: nothing is queued.
    std::function<void(const std::string& url)> addHttpDnsJob;
    // Queues the worker's background token refresh (at most one waits); empty: nothing is queued.
    std::function<void()> addRefreshTokenJob;
    // The endpoint table token URLs come from; null: EndPointUrls::active(). Must outlive the object.
    const EndPointUrls* urls = nullptr;
    // Where the anonymous provider's AES key and IV come from; null: DeploymentSettings::current().
    std::shared_ptr<const DeploymentSettings> settings;
    // Carried by every request made for the engine (Http::setCancel); null: never cancelled.
    std::shared_ptr<HttpCancel> httpCancel;
    // Transport encryption: the Authorization header value the engine would send right now
    // (Engine::getAuthorization); empty: none.
    std::function<std::string()> getAuthorization;
    // Transport encryption: queues the worker's public-key job for the key service at this URL (the worker
    // keeps at most one); empty: nothing is queued.
    std::function<void(const std::string& keyServiceUrl)> addRefreshRsaKeyJob;

    template <typename T>
    std::shared_ptr<T> capability() const {
        return getCapability ? std::dynamic_pointer_cast<T>(getCapability(T::NAME)) : nullptr;
    }
    int64_t nowMillis() const { return clockMillis ? clockMillis() : TimeUtils::currentTimeMillis(); }
    int64_t nowSeconds() const { return nowMillis() / 1000; }
};

// Over an engine, which must outlive what it is given to.
EngineServices makeEngineServices(EngineImpl& engine);

}  // namespace yelm
