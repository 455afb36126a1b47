#include "yelm/core/TrackCapabilityImpl.h"

#include <json/json.h>

#include <map>
#include <memory>
#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/base/TimeUtils.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/net/EndPoint.h"
#include "yelm/net/Http.h"

namespace yelm {
namespace {

constexpr char kTag[] = "TrackCapImpl";
constexpr int kDefaultMaxLocalTrackNum = 100;

// The stored array; anything unreadable reads as an empty one.
Json::Value readStoredArray(const std::string& text) {
    Json::Value stored;
    if (text.empty() || !TextUtils::parseJson(text, stored) || !stored.isArray()) {
        return Json::Value(Json::arrayValue);
    }
    return stored;
}

}  // namespace

TrackCapabilityImpl::TrackCapabilityImpl(EngineImpl* engine) : mEngine(engine) {
    engine->getConfig()->getBool(YelmConfig::Track::ENABLE_LOCAL_CACHE, mEnableLocalCache);
    Logger::log(Logger::INFO_LEVEL, kTag, "TrackCapabilityImpl:mEnableLocalCache=%d\n",
                mEnableLocalCache ? 1 : 0);
}

void TrackCapabilityImpl::onEventTrack(const std::string& jsonText) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "onEventTrack:%s\n", jsonText.c_str());
    const std::string url = EndPoint(mEngine->getConfig()).getTrackUrl();
    std::string date;
    TimeUtils::formatHttpDate(date);
    const std::map<std::string, std::string> headers{{"Date", date}, {"Content-Type", "application/json"}};
    Http request(nullptr, url, Http::METHOD_POST, kUploadTimeoutSeconds, &headers, &jsonText, false);
    request.setCancel(mEngine->getHttpCancel());
    request.setGzip(true);
    const bool uploaded = request.start();
    Logger::log(Logger::INFO_LEVEL, kTag, "httpResponseText:%s\n", request.getResponse().c_str());
    if (uploaded) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "onEventTrack success\n");
        return;
    }
    Logger::log(Logger::ERROR_LEVEL, kTag, "onEventTrack failed, save it\n");
    saveTrackInfo(jsonText);
}

void TrackCapabilityImpl::saveTrackInfo(const std::string& jsonText) {
    if (!mEnableLocalCache) {
        return;
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "saveTrackInfo\n");
    std::lock_guard<std::mutex> lock(mMutex);
    int limit = kDefaultMaxLocalTrackNum;
    mEngine->getConfig()->getInt(YelmConfig::Track::MAX_LOCAL_TRACK_NUM, limit);
    if (mLocalCount >= limit) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "saveTrackInfo: local track num over %d\n", limit);
        return;
    }
    auto storage = mEngine->findCapability<StorageCapability>(StorageCapability::NAME);
    if (!storage) {
        return;
    }
    std::string stored;
    storage->read(StorageKeys::TRACK_INFOS, stored);
    Json::Value documents = readStoredArray(stored);
    documents.append(jsonText);
    mLocalCount = static_cast<int32_t>(documents.size());
    Logger::log(Logger::INFO_LEVEL, kTag, "localTrackInfoArray size:%d\n", mLocalCount);
    std::string text;
    TextUtils::json2text(documents, text);
    storage->save(StorageKeys::TRACK_INFOS, text);
}

void TrackCapabilityImpl::loadTrackInfo() {
    if (!mEnableLocalCache) {
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "loadTrackInfo\n");
    std::string stored;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLocalCount = 0;
        auto storage = mEngine->findCapability<StorageCapability>(StorageCapability::NAME);
        if (storage) {
            storage->read(StorageKeys::TRACK_INFOS, stored);
            storage->remove(StorageKeys::TRACK_INFOS);
        }
    }
    if (!stored.empty()) {
        const Json::Value documents = readStoredArray(stored);
        for (const Json::Value& document : documents) {
            // Only texts are documents; another element cannot be uploaded and is dropped.
            if (document.isString()) {
                mEngine->getTrackManager().postLocalTrackInfo(document.asString());
            }
        }
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "loadTrackInfo done\n");
}

}  // namespace yelm
