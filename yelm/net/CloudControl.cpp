#include "yelm/net/CloudControl.h"

#include <json/json.h>

#include <algorithm>
#include <random>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/net/EndPoint.h"
#include "yelm/net/Http.h"
#include "yelm/net/HttpDns.h"
#include "yelm/net/UrlUtils.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "CC";

std::string encoded(const std::string& value) {
    std::string out;
    UrlUtils::encode(value, out);
    return out;
}

// A member of the answer as an integer; a missing member, or one of another JSON type, counts as 0.
int intMember(const Json::Value& answer, const char* name) {
    const Json::Value& value = answer[name];
    return value.isInt() ? value.asInt() : 0;
}

}  // namespace

CloudControl::CloudControl(EngineServices engine) : mEngine(std::move(engine)) {
    mStorageCapability = mEngine.capability<StorageCapability>();
    if (!mStorageCapability) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "CloudControl: StorageCapability not register!!!\n");
        return;
    }
    static const YelmConfig* const defaults = new YelmConfig;
    mStorageManager = std::make_unique<StorageManager>(mStorageCapability, mEngine.authType, mEngine.deviceId,
                                                       mEngine.config ? *mEngine.config : *defaults);
}

void CloudControl::checkConfig() {
    if (!mStorageCapability) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "checkConfig: storage capability not ready!\n");
        return;
    }
    StorageCapability& storage = *mStorageCapability;
    mNextCheckTime = 0;
    storage.readLong(StorageKeys::NEXT_CLOUD_CONTROL_TIME, mNextCheckTime);
    const int64_t now = mEngine.nowSeconds();
    if (now < mNextCheckTime) {
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "now:%lld mNextCheckTime:%lld\n", static_cast<long long>(now),
                static_cast<long long>(mNextCheckTime));

    std::shared_ptr<YelmConfig> config = mEngine.config ? mEngine.config : std::make_shared<YelmConfig>();
    std::string clientId;
    config->getString(YelmConfig::Auth::CLIENT_ID, clientId);
    bool linkWss = false;
    storage.readBool(StorageKeys::CLOUD_CONTROL_LINK_WSS, linkWss);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "checkConfig: cloudControlLinkWss:%d\n", linkWss ? 1 : 0);
    std::string link = "ws";
    int64_t wssExpireAt = 0;
    if (linkWss || (storage.readLong(StorageKeys::WSS_EXPIRE_AT, wssExpireAt) && now < wssExpireAt)) {
        link = "wss";
    }

    const std::string url = EndPoint(config).getCloudControlUrl() + "?client_id=" + encoded(clientId) +
                            "&did=" + encoded(mEngine.deviceId) + "&link=" + link;
    int timeout = kFallbackTimeoutSeconds;
    config->getInt(YelmConfig::Connection::CONNECT_TIMEOUT, timeout);
    Http http(nullptr, url, Http::METHOD_GET, timeout, nullptr, nullptr, false);
    http.setCancel(mEngine.httpCancel);
    const bool answered = http.start();

    int cachedInterval = 0;
    storage.readInt(StorageKeys::NEXT_CLOUD_CONTROL_INTERVAL, cachedInterval);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "checkConfig:cachedInterval:%d\n", cachedInterval);
    const int fallback = std::max(mDefaultInterval, cachedInterval);
    const std::string response = http.getResponse();
    Logger::log(Logger::DEBUG_LEVEL, kTag, "checkConfig:%s\n", response.c_str());
    if (!answered) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "checkConfig: request failed!\n");
        setNextCheckTime(fallback);
        return;
    }
    Json::Value answer;
    if (!TextUtils::parseJson(response, answer) || !answer.isObject()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "checkConfig: pasre json failed!\n");
        setNextCheckTime(fallback);
        return;
    }
    const int version = intMember(answer, "version");
    if (version <= 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "checkConfig: miss version!\n");
        setNextCheckTime(fallback);
        return;
    }
    const int interval = intMember(answer, "requestInterval");
    setNextCheckTime(interval);
    storage.saveInt(StorageKeys::NEXT_CLOUD_CONTROL_INTERVAL, interval);

    int cachedVersion = 0;
    storage.readInt(StorageKeys::CLOUD_CONTROL_VERSION, cachedVersion);
    if (cachedVersion == version) {
        Logger::log(Logger::DEBUG_LEVEL, kTag,
                    "checkConfig: cachedVersion(%d) -> version(%d), not a new version\n", cachedVersion,
                    version);
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "checkConfig: cachedVersion(%d) -> version(%d), get new version\n",
                cachedVersion, version);

    const Json::Value& linkWssValue = answer["linkWss"];
    const bool useWss = linkWssValue.isBool() && linkWssValue.asBool();
    if (useWss) {
        Logger::log(Logger::WARN_LEVEL, kTag, "checkConfig:switchToWssMode\n");
    } else {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "checkConfig:use ws mode in default\n");
    }
    storage.saveBool(StorageKeys::CLOUD_CONTROL_LINK_WSS, useWss);

    const Json::Value& clear = answer["clear"];
    if (clear.isObject() && !clear.empty()) {
        const auto flag = [&clear](const char* name) {
            const Json::Value& value = clear[name];
            return value.isBool() && value.asBool();
        };
        if (flag("httpdns")) {
            Logger::log(Logger::WARN_LEVEL, kTag, "checkConfig: clear httpdns cache!\n");
            HttpDns(mEngine, EndPoint(config).getLiteWsUrl()).clearCache();
        }
        if (flag("publickey")) {
            Logger::log(Logger::WARN_LEVEL, kTag, "checkConfig: clear publickey cache!\n");
            mStorageManager->remove(StorageKeys::RSA_KEY_INFO);
        }
        if (flag("AESkey")) {
            Logger::log(Logger::WARN_LEVEL, kTag, "checkConfig: clear AESkey cache!\n");
            mStorageManager->remove(StorageKeys::AES_KEY_INFO);
        }
        if (flag("nmapcache")) {
            Logger::log(Logger::WARN_LEVEL, kTag, "checkConfig: clear network detect cache!\n");
            storage.remove(StorageKeys::NEXT_HIJACK_DETECT_AT);
        }
        if (flag("logcache")) {
            Logger::log(Logger::WARN_LEVEL, kTag, "checkConfig: clear log cache!\n");
            storage.remove(StorageKeys::TRACK_INFOS);
            storage.remove(StorageKeys::LOCAL_GENERAL_TRACK_DATA);
        }
    }
    storage.saveInt(StorageKeys::CLOUD_CONTROL_VERSION, version);
}

void CloudControl::setNextCheckTime(int intervalMinutes) {
    const int64_t interval = intervalMinutes >= 2 ? intervalMinutes : mDefaultInterval;
    const int64_t now = mEngine.nowSeconds();
    // Seeded with the time, as the schedule always was, but with a generator of its own.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(now));
    const int64_t r = static_cast<int64_t>(generator());
    const int64_t half = interval / 2;
    mNextCheckTime = now + ((r % half) + half) * 60;
    Logger::log(Logger::DEBUG_LEVEL, kTag, "setNextCheckTime: interval=%d, mNextCheckTime=%lld",
                static_cast<int>(interval), static_cast<long long>(mNextCheckTime));
    if (mStorageCapability) {
        mStorageCapability->saveLong(StorageKeys::NEXT_CLOUD_CONTROL_TIME, mNextCheckTime);
    }
}

}  // namespace yelm
