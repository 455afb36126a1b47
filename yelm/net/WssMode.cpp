#include "yelm/net/WssMode.h"

#include <cinttypes>
#include <string>

#include "yelm/base/Logger.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/core/YelmError.h"

namespace yelm {
namespace {

constexpr char kTag[] = "WsClient";
constexpr int kStatusUpgradeRequired = 426;
constexpr int kStatusTooManyRequests = 429;
constexpr int kStatusUnauthorized = 401;

}  // namespace

bool WssMode::checkWssMode(const std::shared_ptr<StorageCapability>& storage, int64_t nowMs) {
    if (!storage) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "checkWssMode: error, StorageCapability not register!!!\n");
        return mWssMode.load();
    }
    std::string linkWss;
    storage->read(StorageKeys::CLOUD_CONTROL_LINK_WSS, linkWss);
    if (linkWss == "true") {
        mWssMode = true;
        Logger::log(Logger::DEBUG_LEVEL, kTag, "checkWssMode:in wss mode by cloud control\n");
        return true;
    }
    std::string text;
    storage->read(StorageKeys::WSS_EXPIRE_AT, text);
    if (text.empty()) {
        mWssMode = false;
        Logger::log(Logger::DEBUG_LEVEL, kTag, "checkWssMode:not in wss mode\n");
        return false;
    }
    // Text that is not a number reads as 0 and so counts as expired.
    int64_t expireAt = 0;
    storage->readLong(StorageKeys::WSS_EXPIRE_AT, expireAt);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "checkWssMode:wssExpireAt:%" PRId64 "\n", expireAt);
    if (nowMs / 1000 > expireAt) {
        Logger::log(Logger::INFO_LEVEL, kTag, "checkWssMode:wss mode expired, try ws mode\n");
        storage->remove(StorageKeys::WSS_EXPIRE_AT);
        mWssMode = false;
        return false;
    }
    mWssMode = true;
    Logger::log(Logger::DEBUG_LEVEL, kTag, "checkWssMode:in wss mode");
    return true;
}

void WssMode::switchToWssMode(const std::shared_ptr<StorageCapability>& storage, int64_t nowMs) {
    if (mWssMode.exchange(true)) {
        Logger::log(Logger::INFO_LEVEL, kTag, "switchToWss: already in wss mode\n");
        return;
    }
    const int64_t expireAt = nowMs / 1000 + kWssModeSeconds;
    if (!storage) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "switchToWssMode: error, StorageCapability not register!!!\n");
        return;
    }
    const std::string text = std::to_string(expireAt);
    storage->save(StorageKeys::WSS_EXPIRE_AT, text);
    Logger::log(Logger::INFO_LEVEL, kTag, "switchToWssMode:wssExpireAt:%s\n", text.c_str());
}

bool WssMode::shouldSwitchToWss(int status, const std::string& libraryText, int subCode) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "shouldSwitchToWss:code=%d, message=%s\n", status,
                libraryText.c_str());
    if (status == kStatusUpgradeRequired) {
        return true;
    }
    if (status == kStatusTooManyRequests) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "shouldSwitchToWss:server busy\n");
        return false;
    }
    if (libraryText == HS_CONNECTION_MISSING || libraryText == HS_UPGRADE_MALFORMED ||
        libraryText == HS_URI_MISSING) {
        return true;
    }
    if (status == 0 || libraryText == CONNECT_FAILED) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "shouldSwitchToWss:connect failed:normal network issue\n");
        return false;
    }
    if (status == kStatusUnauthorized) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "shouldSwitchToWss:auth failed\n");
        if (subCode == ConnectionSubCode::SWITCH_TO_WSS) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "shouldSwitchToWss:switch to wss\n");
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace yelm
