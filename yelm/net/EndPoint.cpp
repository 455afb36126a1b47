#include "yelm/net/EndPoint.h"

#include "yelm/base/Logger.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "EndPoint";

constexpr int kProduction = 0;
constexpr int kPreview = 1;
constexpr int kStaging = 2;
constexpr int kPreview4test = 3;

}  // namespace

EndPoint::EndPoint(std::shared_ptr<YelmConfig> config, const EndPointUrls& urls)
    : mConfig(std::move(config)), mUrls(urls) {}

int EndPoint::environment() const {
    int env = kProduction;
    if (mConfig) {
        mConfig->getInt(YelmConfig::Yelm::ENV, env);
    }
    return env;
}

bool EndPoint::externalUrl(const char* getter, std::string& out) const {
    if (!mConfig || !mConfig->getString(YelmConfig::Connection::EXTERNAL_CONNECT_URL, out)) {
        return false;
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "%s: use externalUrl %s\n", getter, out.c_str());
    return true;
}

bool EndPoint::abroad() const {
    bool abroad = false;
    if (mConfig) {
        mConfig->getBool(YelmConfig::Connection::ENABLE_ABROAD_URL, abroad);
    }
    return abroad;
}

const std::string& EndPoint::getAccountUrl() const {
    return environment() == kStaging ? mUrls.accountStaging : mUrls.accountProduction;
}

const std::string& EndPoint::getOpenAccountUrl() const {
    return environment() == kStaging ? mUrls.openAccountStaging : mUrls.openAccountProduction;
}

const std::string& EndPoint::getCloudControlUrl() const {
    switch (environment()) {
        case kPreview:
        case kPreview4test:
            return mUrls.cloudControlPreview;
        case kStaging:
            return mUrls.cloudControlStaging;
        default:
            return mUrls.cloudControlProduction;
    }
}

const std::string& EndPoint::getTrackUrl() const {
    switch (environment()) {
        case kPreview:
        case kPreview4test:
            return mUrls.trackPreview;
        case kStaging:
            return mUrls.trackStaging;
        default:
            return mUrls.trackProduction;
    }
}

std::string EndPoint::getLiteWsUrl() const {
    std::string external;
    if (externalUrl("getLiteWsUrl", external)) {
        return external;
    }
    switch (environment()) {
        case kStaging:
            return mUrls.liteWsStaging;
        case kPreview:
            return mUrls.liteWsPreview;
        case kPreview4test:
            return mUrls.liteWsPreview4test;
        default:
            return abroad() ? mUrls.liteWsAbroad : mUrls.liteWsProduction;
    }
}

std::string EndPoint::getWsUrl() const {
    std::string external;
    if (externalUrl("getWsUrl", external)) {
        return external;
    }
    switch (environment()) {
        case kStaging:
            return mUrls.wsStaging;
        case kPreview:
            return mUrls.wsPreview;
        case kPreview4test:
            return mUrls.wsPreview4test;
        default:
            return abroad() ? mUrls.wsAbroad : mUrls.wsProduction;
    }
}

const std::string& EndPoint::getHijackDetectWsUrl() const {
    switch (environment()) {
        case kProduction:
            return mUrls.hijackWsProduction;
        case kPreview:
            return mUrls.hijackWsPreview;
        case kPreview4test:
            return mUrls.hijackWsPreview4test;
        default:
            return mUrls.hijackWsStaging;
    }
}

const std::string& EndPoint::getHijackDetectWssUrl() const {
    switch (environment()) {
        case kProduction:
            return mUrls.hijackWssProduction;
        case kPreview:
        case kPreview4test:
            return mUrls.hijackWssPreview;
        default:
            return mUrls.hijackWsStaging;
    }
}

}  // namespace yelm
