// The long connection's adaptive keep-alive ping interval.
//
// The interval is both the "Heartbeat-Client" upgrade header and the library's ping period of one connection
// attempt. With adaptation on, connections that die young (three in a row by default, each alive less than
// 2.5 times the maximum interval) lower the interval by one step, down to the minimum; a connection that
// lives longer stores the current interval as {"interval": s, "expireAt": ms} under "auto_ping_interval" for
// a few days, and attempts that start with a valid stored interval use it without adapting. A stored value
// outside [min, max] or past its expiry is removed. A refused or failed upgrade resets the count of young
// deaths, so only consecutive established connections count.
//
// Thread safety: none; the long-connection thread owns the object (it is configured before that thread
// starts).
#pragma once

#include <cstdint>
#include <memory>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"

namespace yelm {

class PingInterval {
  public:
    static constexpr int kDefaultMaxSeconds = 90;
    static constexpr int kDefaultMinSeconds = 30;
    static constexpr int kDefaultAdjustStepSeconds = 15;
    static constexpr int kDefaultAbnormalThreshold = 3;
    static constexpr int kDefaultIntervalSeconds = 90;
    // Lifetime of a stored interval when "connection.ping_interval_expire_at" cannot be read.
    static constexpr int kDefaultExpireDays = 3;
    static constexpr int64_t kMsPerDay = 86400000;
    // A connection shorter than this many maximum intervals counts as abnormal.
    static constexpr double kHealthyLifeInMaxIntervals = 2.5;

    // Reads the keys as the long connection's constructor does: adaptation only with keep-alive type 0;
    // with adaptation the limits (and the interval starts at the maximum), without it
    // "connection.ping_interval".
    void configure(const YelmConfig& config, int keepAliveType);

    // Start of an attempt: restores a stored interval. `storage` is null when no storage capability is
    // registered.
    void setPingInterval(const std::shared_ptr<StorageCapability>& storage, int64_t nowMs);
    // End of an attempt that got past its headers; `aliveSeconds` from the start of its service loop.
    void adjustPingInterval(int aliveSeconds, bool connectSuccess,
                            const std::shared_ptr<StorageCapability>& storage, const YelmConfig& config,
                            int64_t nowMs);
    // A refused or failed upgrade.
    void resetAbnormalCount() { mAbnormalCount = 0; }

    int interval() const { return mPingInterval; }
    bool autoEnabled() const { return mEnableAutoPingInterval; }
    bool cacheValid() const { return mPingIntervalCacheValid; }
    int abnormalCount() const { return mAbnormalCount; }

  private:
    bool mEnableAutoPingInterval = false;
    int mMaxPingInterval = kDefaultMaxSeconds;
    int mMinPingInterval = kDefaultMinSeconds;
    int mPingAdjustStep = kDefaultAdjustStepSeconds;
    int mAbnormalThreshold = kDefaultAbnormalThreshold;
    int mAbnormalCount = 0;
    bool mPingIntervalCacheValid = false;
    int mPingInterval = kDefaultIntervalSeconds;
};

}  // namespace yelm
