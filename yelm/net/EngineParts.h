// What HTTP-DNS and cloud control take from their engine: the configuration, the capability table, the
// identity that prefixes stored records, the worker's HTTP-DNS job queue and the clock. The engine fills one
// for each short-lived object it makes; the object keeps a copy.
//
// Thread safety: the members are called from the thread that uses the object; the configuration and the
// capabilities are safe from any thread (Capability.h), and so must be the two functions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "yelm/base/TimeUtils.h"
#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"

namespace yelm {

class HttpCancel;

struct EngineParts {
    std::shared_ptr<YelmConfig> config;
    // The capability registered under a registry name (Capability.h), or null; empty: none registered.
    std::function<std::shared_ptr<Capability>(const std::string& name)> getCapability;
    // The authentication type and the client information's device id (prefix of stored records).
    int authType = 0;
    std::string deviceId;
    // Queues an HTTP-DNS look-up of the URL's host on the engine's worker; empty: nothing is queued.
    std::function<void(const std::string& url)> addHttpDnsJob;
    // Milliseconds since the Unix epoch; empty: the wall clock.
    std::function<int64_t()> clockMillis;
    // Carried by every request made for the engine (Http::setCancel); null: never cancelled.
    std::shared_ptr<HttpCancel> httpCancel;

    template <typename T>
    std::shared_ptr<T> capability() const {
        return getCapability ? std::dynamic_pointer_cast<T>(getCapability(T::NAME)) : nullptr;
    }
    int64_t nowMillis() const { return clockMillis ? clockMillis() : TimeUtils::currentTimeMillis(); }
    int64_t nowSeconds() const { return nowMillis() / 1000; }
};

}  // namespace yelm
