#include "yelm/net/PingInterval.h"

#include <json/json.h>

#include <algorithm>
#include <string>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/StorageKeys.h"

namespace yelm {
namespace {

constexpr char kTag[] = "WsClient";
constexpr char kInterval[] = "interval";
constexpr char kExpireAt[] = "expireAt";

}  // namespace

void PingInterval::configure(const YelmConfig& config, int keepAliveType) {
    using Key = YelmConfig::Connection;
    if (keepAliveType == 0) {
        config.getBool(Key::ENABLE_AUTO_PING_INTERVAL, mEnableAutoPingInterval);
    } else {
        mEnableAutoPingInterval = false;
    }
    if (mEnableAutoPingInterval) {
        config.getInt(Key::MAX_PING_INTERVAL, mMaxPingInterval);
        config.getInt(Key::MIN_PING_INTERVAL, mMinPingInterval);
        config.getInt(Key::PING_INTERVAL_ADJUST_STEP, mPingAdjustStep);
        config.getInt(Key::ABNORMAL_COUNT_THRESHOLD, mAbnormalThreshold);
        mPingInterval = mMaxPingInterval;
        Logger::log(Logger::DEBUG_LEVEL, kTag,
                    "mMaxPingInterval:%d, mMinPingInterval:%d, mPingAdjustStep:%d, mAbnormalThreshold:%d\n",
                    mMaxPingInterval, mMinPingInterval, mPingAdjustStep, mAbnormalThreshold);
    } else {
        config.getInt(Key::PING_INTERVAL, mPingInterval);
    }
}

void PingInterval::setPingInterval(const std::shared_ptr<StorageCapability>& storage, int64_t nowMs) {
    if (!mEnableAutoPingInterval) {
        return;
    }
    if (!storage) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "setPingInterval: error, StorageCapability not register!!!\n");
        return;
    }
    mPingIntervalCacheValid = false;
    std::string text;
    storage->read(StorageKeys::AUTO_PING_INTERVAL, text);
    if (text.empty()) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "setPingInterval: no cache found!!!\n");
        return;
    }
    // A record that does not parse, or whose members have other types, reads as interval 0: invalid.
    Json::Value record;
    int interval = 0;
    int64_t expireAt = 0;
    if (TextUtils::text2json(text, record) && record.isObject()) {
        const Json::Value& i = record[kInterval];
        const Json::Value& e = record[kExpireAt];
        if (i.isInt()) {
            interval = i.asInt();
        }
        if (e.isInt64()) {
            expireAt = e.asInt64();
        }
    }
    if (interval >= mMinPingInterval && interval <= mMaxPingInterval && expireAt >= nowMs) {
        mPingInterval = interval;
        mPingIntervalCacheValid = true;
        Logger::log(Logger::DEBUG_LEVEL, kTag, "use cached ping interval\n");
        return;
    }
    Logger::log(Logger::ERROR_LEVEL, kTag, "invalid/expired ping interval:%d in cache!\n", interval);
    storage->remove(StorageKeys::AUTO_PING_INTERVAL);
}

void PingInterval::adjustPingInterval(int aliveSeconds, bool connectSuccess,
                                      const std::shared_ptr<StorageCapability>& storage,
                                      const YelmConfig& config, int64_t nowMs) {
    if (!mEnableAutoPingInterval || !connectSuccess || mPingIntervalCacheValid) {
        Logger::log(Logger::DEBUG_LEVEL, kTag,
                    "adjustPingInterval: mEnableAutoPingInterval:%d, mConnectSuccess:%d, "
                    "mPingIntervalCacheValid:%d\n",
                    mEnableAutoPingInterval, connectSuccess, mPingIntervalCacheValid);
        return;
    }
    if (kHealthyLifeInMaxIntervals * static_cast<double>(mMaxPingInterval) >
        static_cast<double>(aliveSeconds)) {
        ++mAbnormalCount;
        if (mAbnormalCount >= mAbnormalThreshold) {
            mPingInterval = std::max(mMinPingInterval, mPingInterval - mPingAdjustStep);
            mAbnormalCount = 0;
        }
    } else {
        mAbnormalCount = 0;
        int days = kDefaultExpireDays;
        config.getInt(YelmConfig::Connection::PING_INTERVAL_EXPIRE_AT, days);
        // In 64 bits: a lifetime of 25 days or more must not wrap into the past.
        Json::Value record(Json::objectValue);
        record[kInterval] = mPingInterval;
        record[kExpireAt] = static_cast<Json::Int64>(nowMs + static_cast<int64_t>(days) * kMsPerDay);
        if (!storage) {
            Logger::log(Logger::ERROR_LEVEL, kTag,
                        "adjustPingInterval: error, StorageCapability not register!!!\n");
            return;
        }
        storage->saveJson(StorageKeys::AUTO_PING_INTERVAL, record);
        Logger::log(Logger::DEBUG_LEVEL, kTag, "adjustPingInterval: set %d as best ping interval!\n",
                    mPingInterval);
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag,
                "adjustPingInterval: aliveTime:%d, mAbnormalCount:%d, mPingInterval:%d\n", aliveSeconds,
                mAbnormalCount, mPingInterval);
}

}  // namespace yelm
