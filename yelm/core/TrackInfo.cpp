/*
 * Keeps the records of one engine by request id and turns the finished ones into an upload text.
 * The constructor fills the fields shared by the uploads once; `createTrackData` adds records, and
 * `collectFinished` puts copies of the finished documents beside those fields, drops the records
 * from the map and renders the whole. The map and the common document share one mutex, which stays
 * held while a record's own is taken.
 */
#include "yelm/core/TrackInfo.h"

#include <utility>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/TrackNames.h"

namespace yelm {
namespace {

constexpr char kTag[] = "TrackInfo";

// The cloud's name of each "yelm.env" value; null for a value without one.
const char* cloudName(int env) {
    switch (env) {
        case 0:
            return "production";
        case 1:
            return "preview";
        case 2:
            return "staging";
        case 3:
            return "preview4test";
        default:
            return nullptr;
    }
}

}  // namespace

TrackInfo::TrackInfo(EngineImpl* engine)
    : TrackInfo(engine->getConfig(), engine->getDeviceId(), engine->getAuthType()) {}

// `config` is empty once moved into `mConfig`, so the body reads the settings through the member.
TrackInfo::TrackInfo(std::shared_ptr<YelmConfig> config, const std::string& deviceId, int authType)
    : mConfig(std::move(config)), mCommon(Json::objectValue) {
    std::string appId;
    mConfig->getString(YelmConfig::Auth::CLIENT_ID, appId);
    mCommon[TrackNames::APP_ID] = appId;
    mCommon[TrackNames::DID] = deviceId;

    Json::Value env(Json::objectValue);
    env[TrackNames::LOG_VERSION] = TrackNames::LOG_VERSION_VALUE;
    int yelmEnv = 0;
    mConfig->getInt(YelmConfig::Yelm::ENV, yelmEnv);
    // Value 5, for one, has no name, so "env" then carries no cloud member.
    if (const char* cloud = cloudName(yelmEnv)) {
        env[TrackNames::CLOUD] = cloud;
    }
    env[TrackNames::SDK_TYPE] = TrackNames::SDK_TYPE_VALUE;
    env[TrackNames::SDK_VERSION] = EngineImpl::ENGINE_VERSION;
    env[TrackNames::AUTHMODE] = authType;
    int vadType = 0;
    mConfig->getInt(YelmConfig::Asr::VAD_TYPE, vadType);
    env[TrackNames::SDK_VAD_TYPE] = vadType;
    std::string appVersion;
    // A version set to an empty text counts like one not set: no member is written.
    if (mConfig->getString(YelmConfig::Yelm::CLIENT_VERSION, appVersion) && !appVersion.empty()) {
        env[TrackNames::ANDROID_APP_VERSION] = appVersion;
        Logger::log(Logger::INFO_LEVEL, kTag, "app version is %s\n", appVersion.c_str());
    }
    mCommon[TrackNames::ENV] = std::move(env);
}

std::shared_ptr<TrackData> TrackInfo::createTrackData(const std::string& requestId) {
    auto record = std::make_shared<TrackData>(requestId);
    std::lock_guard<std::mutex> lock(mMutex);
    mRecords[requestId] = record;
    int limit = TrackInfo::DEFAULT_MAX_TRACK_DATA_NUM;
    mConfig->getInt(YelmConfig::Track::MAX_TRACK_DATA_NUM, limit);
    // Counted after the insertion, so the new record is included: with a limit of 8 the eighth
    // record already logs 8/8. Reusing an id replaces an entry and leaves the count as it was.
    const int count = static_cast<int>(mRecords.size());
    if (count >= limit) {
        // Only a notice: open records are never dropped for the limit.
        Logger::log(Logger::INFO_LEVEL, kTag, "createTrackData: reach max track data num:%d/%d\n", count,
                    limit);
    }
    return record;
}

std::shared_ptr<TrackData> TrackInfo::getTrackData(const std::string& requestId) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mRecords.find(requestId);
    return it == mRecords.end() ? nullptr : it->second;
}

int32_t TrackInfo::getFinishedCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    int32_t count = 0;
    for (const auto& entry : mRecords) {
        count += entry.second->isFinished() ? 1 : 0;
    }
    return count;
}

std::string TrackInfo::collectFinished(bool finishAll) {
    std::lock_guard<std::mutex> lock(mMutex);
    Json::Value data(Json::arrayValue);
    for (auto it = mRecords.begin(); it != mRecords.end();) {
        TrackData& record = *it->second;
        // Sealing comes before the document is read, because `getData` takes no lock and a writer
        // may still hold a pointer to this record.
        if (finishAll) {
            record.finish();
        }
        if (!record.isFinished()) {
            ++it;
            continue;
        }
        // A copy goes into the array, since the erase below may destroy the record.
        data.append(record.getData());
        it = mRecords.erase(it);
    }
    mCommon[TrackNames::DATA] = std::move(data);
    TextUtils::json2text(mCommon, mUploadText);
    return mUploadText;
}

}  // namespace yelm
