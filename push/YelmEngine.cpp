#include "push/YelmEngine.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/debug_out.h"
#include "push/AuthCapabilityImpl.h"
#include "push/CPushManager.h"
#include "push/ClientLoggerHooker.h"
#include "push/ConnectionCapabilityImpl.h"
#include "push/ErrorCapabilityImpl.h"
#include "push/InstructionCapabilityImpl.h"
#include "push/StorageCapabilityImpl.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/spec/General/GeneralPayloads.h"
#include "yelm/spec/Settings/SettingsTypes.h"

using yelm::Logger;
using yelm::YelmConfig;

namespace {

constexpr int kEnvPreview = 1;
constexpr int kEnvPreview4Test = 3;

// The text of "env": null gives "", scalars their JSON text; false for arrays and objects.
bool ReadAsText(const Json::Value& value, std::string& out) {
    switch (value.type()) {
        case Json::nullValue:
            out.clear();
            return true;
        case Json::stringValue:
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
        case Json::booleanValue:
            out = value.asString();
            return true;
        default:
            return false;
    }
}

// The bool of "log": null is false, numbers are true when not zero; false for texts, arrays and objects.
bool ReadAsBool(const Json::Value& value, bool& out) {
    switch (value.type()) {
        case Json::nullValue:
            out = false;
            return true;
        case Json::booleanValue:
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
            out = value.asBool();
            return true;
        default:
            return false;
    }
}

// The connection capability the engine gets: the push host's, and a usable connection also makes sure the
// fan-out exists, so the pushes of an engine whose start gave up but whose connection came up later still
// reach the clients.
class HostConnectionCapability final : public yelm::ConnectionCapability {
  public:
    explicit HostConnectionCapability(std::function<void()> onConnected)
        : mOnConnected(std::move(onConnected)) {}
    void onConnected() override {
        mImpl.onConnected();
        mOnConnected();
    }
    void onDisconnected() override { mImpl.onDisconnected(); }
    int getNetworkType() override { return mImpl.getNetworkType(); }
    void onLastPackageSend(const std::string& eventId) override { mImpl.onLastPackageSend(eventId); }
    void getNetworkName(std::string& name) override { mImpl.getNetworkName(name); }
    int getWifiSignalLevel() override { return mImpl.getWifiSignalLevel(); }

  private:
    ConnectionCapabilityImpl mImpl;
    const std::function<void()> mOnConnected;
};

}  // namespace

YelmEngine& YelmEngine::Instance() {
    // Never destroyed: the push pipe's threads and a running engine's threads may call it until the process
    // has gone.
    static YelmEngine* instance = new YelmEngine([] {
        Options options;
        options.refreshToken = [](RefreshDone done) {
            kord::CPushManager::Instance().RefreshAuthInfo(std::move(done));
        };
        return options;
    }());
    return *instance;
}

YelmEngine::YelmEngine(Options options) : mOptions(std::move(options)) {}

YelmEngine::~YelmEngine() {
    std::shared_ptr<yelm::Engine> engine;
    std::unique_ptr<PushPipeHelper> fanOut;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        engine = std::move(mEngine);
        fanOut = std::move(mFanOut);
    }
    if (engine) {
        engine->release();
    }
    engine.reset();
    DropRetired();
    fanOut.reset();
    FlushEngineLog();
}

// The engine log is written by its own thread: whoever stops the engine finds every line in the file.
void YelmEngine::FlushEngineLog() {
    std::shared_ptr<ClientLoggerHooker> hooker;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        hooker = mLogHooker.lock();
    }
    if (hooker) {
        hooker->Flush();
    }
}

bool YelmEngine::initEngine(const EngineStartParams& params) {
    std::lock_guard<std::mutex> init(mInitMutex);
    LoadConfig();
    std::shared_ptr<yelm::Engine> replaced = BuildEngine(params);
    // The previous engine goes here, on the sign-in's thread, with no lock of the engine host held.
    replaced.reset();
    DropRetired();

    const std::shared_ptr<yelm::Engine> engine = CurrentEngine();
    const bool result = StartEngine(engine);
    Logger::log(Logger::DEBUG_LEVEL, kLogTag, "initEngine, result: %d", result ? 1 : 0);
    if (result) {
        EnsureFanOut();
    }
    return result;
}

void YelmEngine::EnsureFanOut() {
    std::lock_guard<std::mutex> creation(mFanOutMutex);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mFanOut) {
            return;
        }
    }
    if (!mOptions.makeFanOut) {
        return;
    }
    std::unique_ptr<PushPipeHelper> fanOut = mOptions.makeFanOut();
    if (fanOut) {
        fanOut->CreatePushServer();
        std::lock_guard<std::mutex> lock(mMutex);
        mFanOut = std::move(fanOut);
    }
}

void YelmEngine::LoadConfig() {
    const std::string path = mOptions.hostDirectory + "/" + kConfigFileName;
    std::ifstream file(std::filesystem::u8path(path));  // UTF-8, not the system's narrow code page
    if (!file.is_open()) {
        return;
    }
    // The lines are joined without their ends, as the file has always been read: a line comment swallows
    // the rest of the text.
    std::string text;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        text += line;
    }
    Json::Value root;
    if (!yelm::TextUtils::text2json(text, root)) {
        return;
    }
    if (!root.isObject()) {
        return;  // null included: it would read as an object without members and reset the log switch
    }
    std::string env;
    if (!ReadAsText(root["env"], env)) {
        return;
    }
    if (env == "preview") {
        mEnvironment = kEnvPreview;
    } else if (env == "preview4test") {
        mEnvironment = kEnvPreview4Test;
    }
    bool log = false;
    if (!ReadAsBool(root["log"], log)) {
        return;
    }
    mLogSwitch = log;
}

std::shared_ptr<yelm::Engine> YelmEngine::BuildEngine(const EngineStartParams& params) {
    {
        std::lock_guard<std::mutex> lock(mCredentials->mutex);
        mCredentials->accessToken = params.accessToken;
        mCredentials->lifetimeSeconds = params.lifetimeSeconds;
        ++mCredentials->build;
    }

    auto clientInfo = std::make_shared<yelm::Settings::ClientInfo>();
    clientInfo->device_id.emplace(std::string(params.deviceId));
    // The engine id's generator is seeded with the time, so two builds in one second share an id.
    std::mt19937 generator(static_cast<uint32_t>(std::time(nullptr)));
    clientInfo->engine_id.emplace("main_" + std::to_string(generator()));
    clientInfo->capabilities_version.emplace(int64_t{kCapabilitiesVersion});
    Logger::log(Logger::DEBUG_LEVEL, kLogTag, "deviceId: %s", params.deviceId.c_str());

    const std::shared_ptr<const yelm::DeploymentSettings> settings = yelm::DeploymentSettings::current();
    auto config = std::make_shared<YelmConfig>();
    config->setInt(YelmConfig::Yelm::ENV, mEnvironment);
    config->setInt(YelmConfig::Asr::VAD_TYPE, 0);
    config->setInt(YelmConfig::Asr::RECV_TIMEOUT, 10);
    config->setBool(YelmConfig::Asr::ENABLE_TIMEOUT, false);
    config->setInt(YelmConfig::Tts::RECV_TIMEOUT, 10);
    config->setString(YelmConfig::Auth::CLIENT_ID, settings->oauthClientId());
    config->setString(YelmConfig::Auth::Oauth::REDIRECT_URL, settings->oauthRedirectUrl());
    config->setString(YelmConfig::Auth::Oauth::CLIENT_SECRET, settings->oauthClientSecret());
    // The WebSocket library's full log would carry request headers (the Authorization value among them)
    // into the engine log: its errors and warnings are enough.
    config->setBool(YelmConfig::Connection::ENABLE_LWS_FULL_LOG, false);
    config->setBool(YelmConfig::Connection::ENABLE_HEADERS_UPDATE, true);
    config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false);
    config->setBool(YelmConfig::Connection::ENABLE_INSTRUCTION_ACK, true);
    config->setString(YelmConfig::Asr::Format::CODEC, yelm::CODEC_OPUS);

    std::shared_ptr<yelm::Engine> engine = mOptions.makeEngine(config, clientInfo, kAuthTypeOAuth);
    std::lock_guard<std::mutex> lock(mMutex);
    mEngine.swap(engine);
    return engine;
}

bool YelmEngine::StartEngine(const std::shared_ptr<yelm::Engine>& engine) {
    if (!engine) {
        platform::DebugOutput("====> ERROR: failed to start Engine");
        return false;
    }
    if (mLogSwitch) {
        Logger::setLevel(Logger::DEBUG_LEVEL);
        auto hooker = std::make_shared<ClientLoggerHooker>(mOptions.hostDirectory);
        engine->setLoggerHooker(hooker);
        std::lock_guard<std::mutex> lock(mMutex);
        mLogHooker = hooker;
    }
    engine->registerCapability(std::make_shared<YelmAdapter::InstructionCapabilityImpl>(*this));
    engine->registerCapability(std::make_shared<AuthCapabilityImpl>(*this));
    engine->registerCapability(std::make_shared<StorageCapabilityImpl>(mOptions.storageDirectory));
    engine->registerCapability(std::make_shared<HostConnectionCapability>([this] { EnsureFanOut(); }));
    engine->registerCapability(std::make_shared<YelmAdapter::ErrorCapabilityImpl>());
    const bool result = engine->start();
    platform::DebugOutput(result ? "====> Engine started" : "====> ERROR: failed to start Engine");
    return result;
}

bool YelmEngine::StopEngine() {
    const std::shared_ptr<yelm::Engine> engine = CurrentEngine();
    if (engine) {
        engine->release();
    }
    DropRetired();
    FlushEngineLog();
    return true;
}

bool YelmEngine::Restart() {
    std::shared_ptr<yelm::Engine> engine = CurrentEngine();
    if (!engine) {
        return false;
    }
    const bool result = engine->restart();
    LetGoOnEngineThread(engine);
    return result;
}

void YelmEngine::HandlePushInstruction(const std::shared_ptr<yelm::Instruction>& instruction) {
    if (!instruction || !instruction->getHeader()) {
        return;
    }
    const std::shared_ptr<yelm::InstructionHeader>& header = instruction->getHeader();
    platform::DebugOutput("====> push id: " + header->getId());
    if (header->getFullName() != "General.Push") {
        return;
    }
    const auto* push = dynamic_cast<const yelm::General::Push*>(instruction->getPayload().get());
    std::shared_ptr<yelm::Engine> engine;
    PushPipeHelper* fanOut = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        engine = mEngine;
        fanOut = mFanOut.get();  // never freed while the engine host lives
    }
    if (push != nullptr && fanOut != nullptr) {
        const std::string text = yelm::TextUtils::json2styledText(push->instructions);
        const std::string authorization = engine ? engine->getAuthorization() : std::string();
        fanOut->BroadcastMessage(authorization, text);
    }
    LetGoOnEngineThread(engine);
}

std::string YelmEngine::AccessToken() const {
    std::lock_guard<std::mutex> lock(mCredentials->mutex);
    return mCredentials->accessToken;
}

int64_t YelmEngine::Lifetime() const {
    std::lock_guard<std::mutex> lock(mCredentials->mutex);
    return mCredentials->lifetimeSeconds;
}

std::string YelmEngine::RefreshAccessToken() const {
    if (!mOptions.refreshToken) {
        return AccessToken();
    }
    struct Wait {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;  // GUARDED_BY(mutex)
    };
    auto wait = std::make_shared<Wait>();
    uint64_t build = 0;
    {
        std::lock_guard<std::mutex> lock(mCredentials->mutex);
        build = mCredentials->build;
    }
    std::shared_ptr<Credentials> credentials = mCredentials;
    Logger::log(Logger::INFO_LEVEL, kLogTag, "RefreshAccessToken: asking the account service");
    mOptions.refreshToken([wait, credentials, build](bool ok, const std::string& token, int64_t lifetime) {
        if (ok && !token.empty()) {
            std::lock_guard<std::mutex> lock(credentials->mutex);
            // A sign-in since brought a token of its own.
            if (credentials->build == build) {
                credentials->accessToken = token;
                credentials->lifetimeSeconds = lifetime;
            }
        }
        std::lock_guard<std::mutex> lock(wait->mutex);
        wait->done = true;
        wait->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(wait->mutex);
    if (!wait->cv.wait_for(lock, std::chrono::milliseconds(kTokenRefreshWaitMs),
                           [&] { return wait->done; })) {
        Logger::log(Logger::WARN_LEVEL, kLogTag,
                    "RefreshAccessToken: no answer in time, the held token is used");
    }
    lock.unlock();
    return AccessToken();
}

int YelmEngine::EnvironmentNumber() const {
    std::lock_guard<std::mutex> lock(mInitMutex);
    return mEnvironment;
}

bool YelmEngine::LogSwitch() const {
    std::lock_guard<std::mutex> lock(mInitMutex);
    return mLogSwitch;
}

bool YelmEngine::HasFanOut() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFanOut != nullptr;
}

std::shared_ptr<yelm::Engine> YelmEngine::CurrentEngine() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEngine;
}

void YelmEngine::LetGoOnEngineThread(std::shared_ptr<yelm::Engine>& engine) {
    if (!engine) {
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    if (engine == mEngine) {
        engine.reset();  // mEngine still holds it: not the last reference
    } else {
        mRetired.push_back(std::move(engine));
    }
}

void YelmEngine::DropRetired() {
    std::vector<std::shared_ptr<yelm::Engine>> retired;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        retired.swap(mRetired);
    }
    retired.clear();
}
