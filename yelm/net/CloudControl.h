// The cloud's remote configuration ("/yelm/v1.0/config"), polled on a randomised schedule of tens of minutes
// to hours. A new version of the answer says whether the long connection is to use wss and which client
// caches to drop (HTTP-DNS addresses, transport keys, the hijack-probe cool-down, tracking data); the wss
// choice is only stored, the long connection reads it at its next URL choice.
//
// The worker makes a new object after every wait and calls `checkConfig`; the schedule and the last version
// acted upon live in storage under plain keys, so the short-lived objects share them. Runs on the worker
// thread only; the records are single key operations of the host's storage.
#pragma once

#include <cstdint>
#include <memory>

#include "yelm/core/Capability.h"
#include "yelm/core/StorageManager.h"
#include "yelm/net/EngineServices.h"

namespace yelm {

class CloudControl {
  public:
    // The schedule base when the cloud gives none, in minutes.
    static constexpr int kDefaultIntervalMinutes = 120;
    // The request's time-out when "connection.connect_timeout" is missing.
    static constexpr int kFallbackTimeoutSeconds = 10;

    explicit CloudControl(EngineServices engine);

    // Polls when the stored next check time has come; every outcome sets the next one.
    void checkConfig();
    // Draws the next check time, a whole number of minutes from interval / 2 up to interval - 1 ahead (an
    // interval below 2 counts as the default), and stores it.
    void setNextCheckTime(int intervalMinutes);

  private:
    EngineServices mEngine;
    int64_t mNextCheckTime = 0;  // seconds since the epoch
    int mDefaultInterval = kDefaultIntervalMinutes;
    std::shared_ptr<StorageCapability> mStorageCapability;
    std::unique_ptr<StorageManager> mStorageManager;
};

}  // namespace yelm
