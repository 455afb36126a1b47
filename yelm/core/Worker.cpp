#include "yelm/core/Worker.h"

#include <json/json.h>

#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/Redaction.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/core/StorageManager.h"
#include "yelm/net/UrlUtils.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Settings/SettingsPayloads.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "Worker";
constexpr int kDefaultHeadersUpdateRetrySeconds = 60;
constexpr int kDefaultHeadersUpdateAheadSeconds = 600;
constexpr int kRsaKeyRequestTimeoutSeconds = 30;

}  // namespace

Worker::Worker(EngineImpl* engine) : mEngine(engine), mThread(engine->getClockPtr(), kTag) {
    Logger::log(Logger::INFO_LEVEL, kTag, "Worker\n");
    const YelmConfig& config = *engine->getConfig();
    config.getInt(YelmConfig::Worker::WAIT_INTERVAL, mWaitIntervalSeconds);
    config.getBool(YelmConfig::Connection::ENABLE_HEADERS_UPDATE, mEnableHeadersUpdate);
    config.getBool(YelmConfig::Connection::ENABLE_CLOUD_CONTROL, mEnableCloudControl);
}

Worker::~Worker() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~Worker\n");
    mThread.release();
    Logger::log(Logger::INFO_LEVEL, kTag, "~Worker done\n");
}

void Worker::start() {
    mThread.start(mEngine, [this]() { queueLoop(); });
}

void Worker::addHttpDnsJob(const std::string& url) {
    Logger::log(Logger::INFO_LEVEL, kTag, "addHttpDnsJob\n");
    addJob(JOB_HTTP_DNS, url);
}

void Worker::addRefreshRsaKeyJob(const std::string& keyServiceUrl) {
    Logger::log(Logger::INFO_LEVEL, kTag, "addRefreshRsaKeyJob\n");
    addJob(JOB_REFRESH_RSA_KEY, keyServiceUrl);
}

void Worker::addRefreshTokenJob() {
    Logger::log(Logger::INFO_LEVEL, kTag, "addRefreshTokenJob\n");
    const int authType = mEngine->getAuthType();
    if (authType != 1 && authType != 4) {
        return;
    }
    addJob(JOB_REFRESH_TOKEN, std::string());
}

void Worker::addJob(int32_t type, const std::string& param) {
    QueueThreadBase::Lock held = mThread.lock();
    if (checkJobExistance(type, held)) {
        return;
    }
    auto job = std::make_shared<JobItem>();
    job->type = type;
    job->param = param;
    mThread.items(held).push_back(std::move(job));
    held.unlock();
    mThread.notifyAll();
}

bool Worker::checkJobExistance(int32_t type, const QueueThreadBase::Lock& held) {
    for (const std::shared_ptr<JobItem>& job : mThread.items(held)) {
        if (job->type == type) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "checkJobExistance: job %d already existed\n", type);
            return true;
        }
    }
    return false;
}

void Worker::release() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
    mThread.release();
    Logger::log(Logger::INFO_LEVEL, kTag, "release done\n");
}

void Worker::queueLoop() {
    Logger::log(Logger::INFO_LEVEL, kTag, "queueLoop: begin\n");
    for (;;) {
        std::shared_ptr<JobItem> job;
        {
            QueueThreadBase::Lock held = mThread.lock();
            if (!mThread.running(held)) {
                break;
            }
            auto& jobs = mThread.items(held);
            if (!jobs.empty()) {
                job = std::move(jobs.front());
                jobs.pop_front();
            }
        }
        if (job) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: excute job, type=%d\n", job->type);
            switch (job->type) {
                case JOB_HTTP_DNS:
                    excuteHttpDnsJob(job->param);
                    break;
                case JOB_REFRESH_RSA_KEY:
                    excuteRefreshRsaKeyJob(job->param);
                    break;
                case JOB_REFRESH_TOKEN:
                    excuteRefreshTokenJob();
                    break;
                default:
                    break;
            }
        }
        {
            QueueThreadBase::Lock held = mThread.lock();
            if (mWaitIntervalSeconds > 0) {
                // A job queued while the last one ran ends the wait at once.
                auto& jobs = mThread.items(held);
                mThread.waitFor(held, int64_t{mWaitIntervalSeconds} * 1000,
                                [&jobs]() { return !jobs.empty(); });
            }
            if (!mThread.running(held)) {
                // No network chore is started once a release is waiting for this thread.
                break;
            }
        }
        excuteHeadersUpdateJob();
        excuteCloudControl();
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: end\n");
}

void Worker::excuteHttpDnsJob(const std::string& url) {
    const auto& lookup = mEngine->getComponents().httpDnsLookup;
    std::string ip;
    if (lookup && lookup(*mEngine, url, ip)) {
        Logger::log(Logger::INFO_LEVEL, kTag, "excuteHttpDnsJob: get ip %s for %s\n", ip.c_str(),
                    url.c_str());
    } else {
        Logger::log(Logger::INFO_LEVEL, kTag, "excuteHttpDnsJob: get ip for %s failed\n", url.c_str());
    }
}

void Worker::excuteRefreshRsaKeyJob(const std::string& keyUrl) {
    if (mEngine->getDeviceId().empty()) {
        // No identity to ask for; the engine is never made without one.
        Logger::log(Logger::ERROR_LEVEL, kTag, "excuteRefreshRsaKeyJob: no device id, ignore!\n");
        return;
    }
    std::string clientId;
    mEngine->getConfig()->getString(YelmConfig::Auth::CLIENT_ID, clientId);
    // Both ids are outside values: encoded, so that neither can add a pair of its own.
    std::string url = keyUrl + "?client_id=";
    UrlUtils::encode(clientId, url);
    url += "&device_id=";
    UrlUtils::encode(mEngine->getDeviceId(), url);
    url += "&key_length=2048";
    Logger::log(Logger::DEBUG_LEVEL, kTag, "excuteRefreshRsaKeyJob: pubKeyUrl: %s\n",
                Redaction::url(url).c_str());

    const auto& httpGet = mEngine->getComponents().httpGet;
    if (!httpGet) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "excuteRefreshRsaKeyJob:failed:%s\n", "no http client");
        return;
    }
    const HttpAnswer answer = httpGet(*mEngine, url, kRsaKeyRequestTimeoutSeconds);
    if (!answer.ok) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "excuteRefreshRsaKeyJob:failed:%s\n", answer.body.c_str());
        return;
    }
    Json::Value json;
    if (!TextUtils::text2json(answer.body, json) || !json.isObject()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "not json, ignore!");
        return;
    }
    // Members of another type count as missing.
    const Json::Value& keyId = json["key_id"];
    const Json::Value& publicKey = json["public_key"];
    const Json::Value& expireAt = json["expire_at"];
    if (!keyId.isString() || keyId.asString().empty() || !publicKey.isString() ||
        publicKey.asString().empty() || !expireAt.isInt64() || expireAt.asInt64() == 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "rsa key incorrect, ignore!");
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "excuteRefreshRsaKeyJob: get public key success: %s\n",
                answer.body.c_str());
    StorageManager storage(mEngine);
    storage.put(StorageKeys::RSA_KEY_INFO, answer.body);
}

void Worker::excuteRefreshTokenJob() {
    const int64_t refreshAt = mEngine->getRefreshAt();
    if (refreshAt > 0 && mEngine->getClock().nowMs() < refreshAt) {
        Logger::log(Logger::WARN_LEVEL, kTag, "excuteRefreshTokenJob: duplicate job, ingore\n");
        return;
    }
    if (!mEngine->requestAuthorization().empty()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "excuteRefreshTokenJob: success!\n");
    } else {
        Logger::log(Logger::ERROR_LEVEL, kTag, "excuteRefreshTokenJob: failed!\n");
    }
}

void Worker::excuteHeadersUpdateJob() {
    if (!mEnableHeadersUpdate || mEngine->getAuthType() != 1 || !mEngine->getLongConnection().isConnected()) {
        return;
    }
    const YelmConfig& config = *mEngine->getConfig();
    Clock& clock = mEngine->getClock();
    int retrySeconds = kDefaultHeadersUpdateRetrySeconds;
    config.getInt(YelmConfig::Connection::HEADERS_UPDATE_RETRY_INTERVAL, retrySeconds);
    const int64_t nowSeconds = clock.nowMs() / 1000;
    if (nowSeconds < mLastHeadersUpdateSeconds + retrySeconds) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "excuteHeadersUpdateJob:during wait interval!\n");
        return;
    }
    mLastHeadersUpdateSeconds = nowSeconds;

    const int64_t expireAt = mEngine->getExpireAt();
    if (expireAt == 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "expireAt=0, should not happen!\n");
        return;
    }
    int aheadSeconds = kDefaultHeadersUpdateAheadSeconds;
    config.getInt(YelmConfig::Connection::HEADERS_UPDATE_AHEAD_TIME, aheadSeconds);
    const int64_t aheadMs = int64_t{aheadSeconds} * 1000;
    if (expireAt - aheadMs - clock.nowMs() > 0) {
        return;
    }
    const std::string auth = mEngine->requestAuthorization();
    const int64_t newExpireAt = mEngine->getExpireAt();
    const int64_t wait = newExpireAt - aheadMs - clock.nowMs();
    Logger::log(Logger::INFO_LEVEL, kTag, "get new token, expire at %lld , will update in %lld\n",
                static_cast<long long>(newExpireAt), static_cast<long long>(wait));
    if (auth.empty() || wait < 1) {
        Logger::log(Logger::ERROR_LEVEL, kTag,
                    "excuteHeadersUpdateJob: request Authorization failed, retry in %d seconds\n",
                    retrySeconds);
        return;
    }
    auto payload = std::make_shared<Settings::HeadersUpdated>();
    payload->setAuthorization(std::vector<std::string>{auth});
    std::shared_ptr<Event> event;
    if (buildEvent(payload, mEngine->genUUID(), event)) {
        mEngine->postEvent(event);
    }
}

void Worker::excuteCloudControl() {
    if (!mEnableCloudControl) {
        return;
    }
    const auto& check = mEngine->getComponents().cloudControlCheck;
    if (check) {
        check(*mEngine);
    }
}

}  // namespace yelm
