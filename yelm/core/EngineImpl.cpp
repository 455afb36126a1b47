#include "yelm/core/EngineImpl.h"

#include <libwebsockets.h>

#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/base/Portability.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/EventManager.h"
#include "yelm/core/InstructionManager.h"
#include "yelm/core/NullComponents.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/core/StorageManager.h"
#include "yelm/core/TimeoutManager.h"
#include "yelm/core/Worker.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/EndPoint.h"
#include "yelm/net/Http.h"
#include "yelm/net/LwsGuard.h"
#include "yelm/net/ProcessRandom.h"
#include "yelm/spec/Event.h"
#include "yelm/spec/Settings/SettingsPayloads.h"
#include "yelm/spec/Settings/SettingsTypes.h"

#ifndef YELM_BUILD_COMMIT
#define YELM_BUILD_COMMIT "0000000000000000000000000000000000000000"
#endif

namespace yelm {
namespace {

constexpr const char kTag[] = "EngineImpl";
constexpr const char kEngineTag[] = "Engine";
// A successful probe pair is trusted this long.
constexpr int64_t kHijackDetectCoolDownSeconds = 259200;
// Each probe gets this long to finish, polled every kProbePollMs.
constexpr int64_t kProbeTimeoutMs = 15000;
constexpr int64_t kProbePollMs = 100;
constexpr int kLwsFullLogLevel = 1311;  // error, warning, notice, info, debug, client and user classes
constexpr int kLwsDefaultLogLevel = 7;  // error, warning, notice

thread_local const EngineImpl* tCurrentEngine = nullptr;

std::string deviceIdOf(const std::shared_ptr<Settings::ClientInfo>& clientInfo) {
    if (clientInfo && clientInfo->device_id.hasValue()) {
        return clientInfo->device_id.value();
    }
    return std::string();
}

}  // namespace

// ---- Construction and identity.

const char* EngineImpl::buildCommit() {
    return YELM_BUILD_COMMIT;
}

Engine::Engine() {
    Logger::log(Logger::ERROR_LEVEL, kEngineTag, "Engine version=%s, commit=%s, spec version=%s\n",
                EngineImpl::ENGINE_VERSION, EngineImpl::buildCommit(), EngineImpl::SPEC_VERSION);
}

std::shared_ptr<Engine> Engine::create(std::shared_ptr<YelmConfig> config,
                                       std::shared_ptr<Settings::ClientInfo> clientInfo, int authType) {
    return EngineImpl::create(std::move(config), std::move(clientInfo), authType,
                              EngineComponents::defaults());
}

std::shared_ptr<EngineImpl> EngineImpl::create(std::shared_ptr<YelmConfig> config,
                                               std::shared_ptr<Settings::ClientInfo> clientInfo, int authType,
                                               EngineComponents components) {
    if (!config) {
        throw std::invalid_argument("YelmConfig is not set!!!");
    }
    if (!clientInfo) {
        throw std::invalid_argument("KEY_CLIENT_DEVICE_ID is not set!!!");
    }
    // Not one allocation with the control block: the deleter must be able to hand the destruction off.
    return std::shared_ptr<EngineImpl>(
        new EngineImpl(std::move(config), std::move(clientInfo), authType, std::move(components)), Deleter());
}

void EngineImpl::Deleter::operator()(EngineImpl* engine) const {
    if (!engine->isEngineThread()) {
        delete engine;
        return;
    }
    // The destructor joins every engine thread, this one included: it runs on a thread of its own.
    try {
        std::thread([engine]() { delete engine; }).detach();
    } catch (const std::system_error&) {
        // Without a thread the engine cannot be stopped safely from here; leaking it is the lesser harm.
        Logger::log(Logger::ERROR_LEVEL, kTag, "~EngineImpl: no thread to destroy %p, leaked\n",
                    static_cast<void*>(engine));
    }
}

EngineImpl::EngineImpl(std::shared_ptr<YelmConfig> config, std::shared_ptr<Settings::ClientInfo> clientInfo,
                       int authType, EngineComponents components)
    : mConfig(std::move(config)),
      mClientInfo(std::move(clientInfo)),
      mDeviceId(deviceIdOf(mClientInfo)),
      mAuthType(authType),
      mComponents(std::move(components)),
      mClock(mComponents.clock ? mComponents.clock : Clock::system()),
      mHttpCancel(std::make_shared<HttpCancel>()) {
    // Every member is made before any thread starts, so no thread sees a half-made engine.
    mWorker = std::make_unique<Worker>(this);
    mTimeoutManager = std::make_unique<TimeoutManager>(this);
    mEventManager = std::make_unique<EventManager>(this);
    mInstructionManager = std::make_unique<InstructionManager>(this);
    if (mComponents.makeLongConnection) {
        mLongConnection = mComponents.makeLongConnection(*this);
    }
    if (!mLongConnection) {
        mLongConnection = std::make_unique<NullLongConnection>();
    }
    if (mComponents.makeTrackManager) {
        mTrackManager = mComponents.makeTrackManager(*this);
    }
    if (!mTrackManager) {
        mTrackManager = std::make_unique<NullTrackManager>();
    }
    if (mComponents.makeTraceManager) {
        mTraceManager = mComponents.makeTraceManager(*this);
    }
    if (!mTraceManager) {
        mTraceManager = std::make_unique<NullTraceManager>();
    }
    mWorker->start();
    mEventManager->start();
    mInstructionManager->start();

    setLwsLogLevel();
    try {
        checkConfig();
    } catch (...) {
        releaseOnce();
        throw;
    }
}

EngineImpl::~EngineImpl() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~EngineImpl:%p\n", static_cast<void*>(this));
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
    releaseOnce();
    Logger::log(Logger::INFO_LEVEL, kTag, "~EngineImpl:%p done\n", static_cast<void*>(this));
}

void EngineImpl::setLwsLogLevel() {
    bool enableLwsFullLog = true;
    mConfig->getBool(YelmConfig::Connection::ENABLE_LWS_FULL_LOG, enableLwsFullLog);
    const int level = enableLwsFullLog ? kLwsFullLogLevel : kLwsDefaultLogLevel;
    Logger::log(Logger::INFO_LEVEL, kTag, "lws log filter: %d, enableLwsFullLog=%d\n", level,
                enableLwsFullLog ? 1 : 0);
    LwsGuard::setLogLevel(level, Logger::lwsLogEmit);
}

void EngineImpl::checkConfig() {
    const int minCode = getVersionCode(MIN_SPEC_VERSION);
    const int code = getVersionCode(SPEC_VERSION);
    Logger::log(Logger::INFO_LEVEL, kTag, "checkConfig: minSpecVersionCode:%d, specVersionCode:%d\n", minCode,
                code);
    if (code < minCode) {
        char text[128];
        snprintf(text, sizeof(text), "checkConfig: upgrade spec to %d or higher !!!\n", minCode);
        Logger::log(Logger::ERROR_LEVEL, kTag, "%s", text);
        throw std::invalid_argument(text);
    }
    if (!mClientInfo->device_id.hasValue()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "checkConfig: KEY_CLIENT_DEVICE_ID is not set!!!\n");
        throw std::invalid_argument("KEY_CLIENT_DEVICE_ID is not set!!!");
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "checkConfig: pass, deviceId:%s\n", mDeviceId.c_str());
}

int EngineImpl::getVersionCode(const std::string& version) {
    int code = 0;
    for (const std::string& part : TextUtils::split(version, '.')) {
        int value = 0;
        bool number = !part.empty();
        for (char c : part) {
            if (c < '0' || c > '9') {
                number = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        code = code * 1000 + (number ? value : 0);
    }
    return code;
}

std::string EngineImpl::genUUID() {
    const std::string device = mDeviceId.empty() ? std::string("empty_id") : mDeviceId;
    std::string client;
    if (!mConfig->getString(YelmConfig::Auth::CLIENT_ID, client)) {
        client = "empty_client_id";
        Logger::log(Logger::ERROR_LEVEL, kTag, "genUUID: no client id\n");
    }
    const long threadId = static_cast<long>(portable::currentThreadId());
    const int64_t mixed = static_cast<int64_t>(ProcessRandom::next() & 0x7fffffff) + mClock->nowMs() * 1000;
    const std::string text =
        device + "," + std::to_string(threadId) + std::to_string(mixed) + "," + client + ",";
    std::string digest;
    CodecUtils::md5Hex(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), digest);
    return digest;
}

bool EngineImpl::isEngineThread() const {
    return tCurrentEngine == this;
}

EngineThreadMark::EngineThreadMark(const EngineImpl* engine) : mPrevious(tCurrentEngine) {
    tCurrentEngine = engine;
}

EngineThreadMark::~EngineThreadMark() {
    tCurrentEngine = mPrevious;
}

// ---- Capabilities.

bool EngineImpl::registerCapability(std::shared_ptr<Capability> capability) {
    if (!capability) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "registerCapability: capability is null\n");
        return false;
    }
    const std::string name = capability->getName();
    std::lock_guard<std::mutex> lock(mCapabilityMutex);
    mCapabilities.emplace(name, std::move(capability));
    return true;
}

bool EngineImpl::getCapability(const std::string& name, std::shared_ptr<Capability>& out) {
    // Once release has begun the engine's threads reach the host only to keep stored state: the tracking
    // capability's failed uploads go to storage for the next engine.
    if (mReleased && isEngineThread() && name != StorageCapability::NAME && name != TrackCapability::NAME) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mCapabilityMutex);
    auto it = mCapabilities.find(name);
    if (it == mCapabilities.end()) {
        return false;
    }
    out = it->second;
    return true;
}

std::shared_ptr<IAuthProvider> EngineImpl::getAuthProvider() {
    std::lock_guard<std::mutex> lock(mCapabilityMutex);
    return mProvider;
}

void EngineImpl::createAuthProvider() {
    std::shared_ptr<IAuthProvider> provider;
    if (mComponents.makeAuthProvider) {
        provider = mComponents.makeAuthProvider(*this, mAuthType);
    }
    if (!provider) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "createAuthProvider: no provider for authType=%d\n",
                    mAuthType);
    }
    std::lock_guard<std::mutex> lock(mCapabilityMutex);
    mProvider = std::move(provider);
}

// ---- Lifecycle.

bool EngineImpl::start() {
    std::lock_guard<std::mutex> lock(mMainMutex);
    Logger::log(Logger::ERROR_LEVEL, kEngineTag, "Engine version=%s, commit=%s, spec version=%s\n",
                ENGINE_VERSION, buildCommit(), SPEC_VERSION);
    if (mAvailable) {
        Logger::log(Logger::WARN_LEVEL, kTag, "start:already started\n");
        return true;
    }
    if (mReleased) {
        // Its managers are stopped: a connection would carry nothing.
        Logger::log(Logger::ERROR_LEVEL, kTag, "start: engine is released\n");
        return false;
    }
    bool enableNetworkDetect = false;
    mConfig->getBool(YelmConfig::Connection::ENABLE_NETWORK_DETECT, enableNetworkDetect);
    if (enableNetworkDetect) {
        hijackDetect();
    } else {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "network detect is not enable\n");
    }
    if (!getAuthProvider()) {
        if (mComponents.makeTrackCapability) {
            // A tracking capability the host registered stays in place.
            registerCapability(mComponents.makeTrackCapability(*this));
        }
        createAuthProvider();
    }
    const bool connected = mLongConnection->open();
    {
        // The connection keeps trying after a start that gave up; one that came up since counts.
        std::lock_guard<std::mutex> availability(mAvailabilityMutex);
        mAvailable = connected || mLongConnection->isUsable();
    }
    mEventManager->wake();
    return connected;
}

void EngineImpl::onConnectionUsable() {
    {
        std::lock_guard<std::mutex> availability(mAvailabilityMutex);
        if (mReleased) {
            return;
        }
        mAvailable = true;
    }
    mEventManager->wake();
}

void EngineImpl::releaseOnce() {
    {
        std::lock_guard<std::mutex> lock(mMainMutex);
        if (mReleased) {
            return;
        }
        std::lock_guard<std::mutex> availability(mAvailabilityMutex);
        mAvailable = false;
        mReleased = true;
    }
    // Requests in flight end first, so no thread below waits out a request's own time-out; then what can
    // still take in cloud messages stops before the background chores.
    mHttpCancel->cancel();
    mLongConnection->close();
    mInstructionManager->release();
    mWorker->release();
    mEventManager->release();
    mTrackManager->release();
}

void EngineImpl::release() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
    releaseOnce();
}

bool EngineImpl::restart() {
    Logger::log(Logger::INFO_LEVEL, kTag, "restart\n");
    if (mAvailable) {
        mLongConnection->reconnect();
        return true;
    }
    Logger::log(Logger::ERROR_LEVEL, kTag, "restart: mAvailable=%d\n", mAvailable ? 1 : 0);
    return false;
}

void EngineImpl::interrupt() {
    Logger::log(Logger::INFO_LEVEL, kTag, "interrupt\n");
    mEventManager->interrupt();
    mInstructionManager->clear();
    mTimeoutManager->clear();
}

// ---- Network probes.

bool EngineImpl::waitForProbe(INetworkProbe& probe, const char* timeoutLine) {
    const int64_t deadline = mClock->nowMs() + kProbeTimeoutMs;
    while (!probe.isFinished()) {
        mClock->sleepMs(kProbePollMs);
        if (mClock->nowMs() > deadline) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "%s", timeoutLine);
            probe.release();
            return false;
        }
    }
    probe.release();
    return true;
}

bool EngineImpl::networkDetect() {
    if (!mComponents.makeNetworkProbe) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "networkDetect: no network probe in this build\n");
        return false;
    }
    EndPoint endPoint(mConfig);
    std::unique_ptr<INetworkProbe> wss =
        mComponents.makeNetworkProbe(*this, endPoint.getHijackDetectWssUrl());
    if (!wss || !waitForProbe(*wss, "networkDetect: wss detect timeout\n")) {
        return false;
    }
    std::unique_ptr<INetworkProbe> ws = mComponents.makeNetworkProbe(*this, endPoint.getHijackDetectWsUrl());
    if (!ws || !waitForProbe(*ws, "networkDetect: ws detect timeout\n")) {
        return false;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "isFinished: wsDetector:%d, wssDetector:%d\n", ws->isFinished(),
                wss->isFinished());
    Logger::log(Logger::DEBUG_LEVEL, kTag, "isSuccess: wsDetector:%d, wssDetector:%d\n", ws->isSuccess(),
                wss->isSuccess());
    Logger::log(Logger::INFO_LEVEL, kTag, "getResponseCode: wsDetector:%d, wssDetector:%d\n",
                ws->getResponseCode(), wss->getResponseCode());
    if (ws->getResponseCode() == 0 || wss->getResponseCode() == 0) {
        Logger::log(Logger::INFO_LEVEL, kTag, "ws or wss connect failed!\n");
        return false;
    }
    if (!ws->isFinished() || !wss->isFinished()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "network detect failed!\n");
        return false;
    }
    if (wss->getResponseCode() == 101 && ws->getResponseCode() != 101) {
        Logger::log(Logger::INFO_LEVEL, kTag, "switchToWssMode for response code not same!\n");
        mLongConnection->switchToWssMode();
    } else if (wss->isSuccess() && !ws->isSuccess()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "switchToWssMode for ack check fail!\n");
        mLongConnection->switchToWssMode();
    } else {
        Logger::log(Logger::INFO_LEVEL, kTag, "not switch to wss mode!\n");
    }
    return true;
}

void EngineImpl::hijackDetect() {
    auto storage = findCapability<StorageCapability>(StorageCapability::NAME);
    if (!storage) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "hijackDetect: error, StorageCapability not register!!!\n");
        return;
    }
    const int64_t nowSeconds = mClock->nowMs() / 1000;
    int64_t nextAt = 0;
    if (storage->readLong(StorageKeys::NEXT_HIJACK_DETECT_AT, nextAt) && nextAt > nowSeconds) {
        Logger::log(Logger::INFO_LEVEL, kTag, "hijackDetect: it's in cool down time !\n");
        return;
    }
    if (networkDetect()) {
        const std::string next = std::to_string(mClock->nowMs() / 1000 + kHijackDetectCoolDownSeconds);
        storage->save(StorageKeys::NEXT_HIJACK_DETECT_AT, next);
        Logger::log(Logger::INFO_LEVEL, kTag, "hijackDetect: network detect success, next time is %s !\n",
                    next.c_str());
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "hijackDetect:end\n");
}

// ---- Posting.

bool EngineImpl::postEvent(const std::shared_ptr<Event>& event) {
    {
        std::lock_guard<std::mutex> lock(mMainMutex);
        if (!mAvailable) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postEvent:mAvailable=%d, mReleased=%d\n", 0,
                        mReleased ? 1 : 0);
            return false;
        }
        if (!event) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postEvent: event is null!\n");
            return false;
        }
        const auto& header = event->getHeader();
        if (header->getId().empty()) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postEvent: id is null!\n");
            return false;
        }
        const std::shared_ptr<std::string>& text = event->toJsonString();
        if (!text) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postEvent:some required fields not set!\n");
            return false;
        }
        const std::string fullName = header->getFullName();
        // Event texts carry user text and credentials: the name, id and length only, at every level.
        Logger::log(Logger::INFO_LEVEL, kTag, "postEvent:%s, %s, length=%d\n", fullName.c_str(),
                    header->getId().c_str(), static_cast<int>(text->size()));
        if (!mLongConnection->isConnected()) {
            Logger::log(Logger::WARN_LEVEL, kTag, "postEvent: ws is disconnect, reconnect now\n");
            mLongConnection->reconnect();
        }
    }
    mEventManager->post(event);
    mTrackManager->trackEvent(event);
    return true;
}

bool EngineImpl::postData(const uint8_t* data, uint32_t length) {
    std::shared_ptr<std::vector<uint8_t>> bytes;
    {
        std::lock_guard<std::mutex> lock(mMainMutex);
        if (!mAvailable) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postData:mAvailable=%d\n", 0);
            return false;
        }
        if (length > kMaxPostDataBytes) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postData:error, data length %d > %d, failed\n",
                        static_cast<int>(length), static_cast<int>(kMaxPostDataBytes));
            return false;
        }
        if (!data) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postData:data is null\n");
            return false;
        }
        Logger::log(Logger::INFO_LEVEL, kTag, "postData:%d\n", static_cast<int>(length));
        bytes = std::make_shared<std::vector<uint8_t>>(data, data + length);
    }
    mEventManager->postData(std::move(bytes));
    mTrackManager->trackData();
    return true;
}

bool EngineImpl::postRawData(const uint8_t* data, uint32_t length) {
    std::shared_ptr<std::vector<uint8_t>> bytes;
    {
        std::lock_guard<std::mutex> lock(mMainMutex);
        if (!mAvailable) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postRawData:mAvailable=%d\n", 0);
            return false;
        }
        if (!data) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "postData:data is null\n");
            return false;
        }
        Logger::log(Logger::INFO_LEVEL, kTag, "postRawData:%d\n", static_cast<int>(length));
        bytes = std::make_shared<std::vector<uint8_t>>(data, data + length);
    }
    mEventManager->postRawData(std::move(bytes));
    mTrackManager->trackData();
    return true;
}

bool EngineImpl::trackAppData(const Json::Value& appData) {
    if (mReleased) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "engine is released\n");
        return false;
    }
    return mTrackManager->trackAppData(appData);
}

// ---- Authorisation.

std::string EngineImpl::getAuthorization() {
    std::shared_ptr<IAuthProvider> provider = getAuthProvider();
    if (!provider) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getAuthorization: engine not start!\n");
        return std::string();
    }
    return provider->getAuthHeader(false, false);
}

std::string EngineImpl::requestAuthorization() {
    std::shared_ptr<IAuthProvider> provider = getAuthProvider();
    if (!provider) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "requestAuthorization: engine not start!\n");
        return std::string();
    }
    return provider->getAuthHeader(true, false);
}

int64_t EngineImpl::getExpireAt() {
    std::shared_ptr<IAuthProvider> provider = getAuthProvider();
    int64_t expireAt = 0;
    int64_t refreshAt = 0;
    if (!provider || !provider->getExpireAt(expireAt, refreshAt)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getExpireAt: auth provider not set or no expireAt found\n");
        return 0;
    }
    return expireAt * 1000;
}

int64_t EngineImpl::getRefreshAt() {
    std::shared_ptr<IAuthProvider> provider = getAuthProvider();
    int64_t expireAt = 0;
    int64_t refreshAt = 0;
    if (!provider || !provider->getExpireAt(expireAt, refreshAt)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getRefreshAt: auth provider not set or no refreshAt found\n");
        return 0;
    }
    return refreshAt * 1000;
}

bool EngineImpl::setAuthorizationTokens(const std::string& accessToken, const std::string& refreshToken,
                                        int expiresIn) {
    if (!findCapability<StorageCapability>(StorageCapability::NAME)) {
        Logger::log(Logger::ERROR_LEVEL, kTag,
                    "setAuthorizationTokens: error, StorageCapability not register!!!\n");
        return false;
    }
    Json::Value record(Json::objectValue);
    record["access_token"] = accessToken;
    record["refresh_token"] = refreshToken;
    record["expire_at"] = Json::Int64(mClock->nowMs() / 1000 + expiresIn);
    std::shared_ptr<IAuthProvider> provider = getAuthProvider();
    const std::string prefix = provider ? provider->getTokenKeyPrefix() : std::string();
    StorageManager storage(this);
    storage.put(prefix + StorageKeys::TOKEN_INFO, TextUtils::json2styledText(record));
    Logger::log(Logger::INFO_LEVEL, kTag, "setAuthorizationTokens success\n");
    return true;
}

void EngineImpl::setLoggerHooker(std::shared_ptr<LoggerHooker> hooker) {
    Logger::setHooker(std::move(hooker));
}

// ---- Tracing.

void EngineImpl::traceStart() {
    mTraceManager->traceStart();
}

void EngineImpl::traceTimeStamps2(const std::string& key, int64_t ms) {
    mTraceManager->traceTimeStamps2(key, ms);
}

void EngineImpl::traceTimeStamps(const std::string& key) {
    mTraceManager->traceTimeStamps(key);
}

void EngineImpl::traceResult(const std::string& key, const std::string& value) {
    mTraceManager->traceResult(key, value);
}

void EngineImpl::traceResult(const std::string& key, int value) {
    mTraceManager->traceResult(key, value);
}

void EngineImpl::traceRequestId(const std::string& id) {
    mTraceManager->traceRequestId(id);
}

void EngineImpl::finishTrace() {
    Json::Value appData;
    mTraceManager->finishTrace(appData);
    if (Logger::getLevel() == Logger::DEBUG_LEVEL) {
        std::string text;
        TextUtils::json2text(appData, text);
        Logger::log(Logger::DEBUG_LEVEL, kTag, "finishTrace: %s\n", text.c_str());
    }
    if (appData.empty()) {
        Logger::log(Logger::WARN_LEVEL, kTag, "finishTrace: app data is empty!");
        return;
    }
    trackAppData(appData);
}

}  // namespace yelm
