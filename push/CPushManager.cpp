#include "push/CPushManager.h"

#include "platform/debug_out.h"
#include "push/HostLogCallback.h"
#include "yelm/core/DeploymentSettings.h"

namespace kord {

CPushManager& CPushManager::Instance() {
    // Never destroyed: the account controller, kept for the life of the process, calls it from its threads
    // until the process has gone.
    static CPushManager* instance = new CPushManager(Dependencies{
        [](const EngineStartParams& params) { return YelmEngine::Instance().initEngine(params); },
        [] { return YelmEngine::Instance().StopEngine(); },
        [] { return YelmEngine::Instance().Restart(); },
        &NetworkEvent::Instance(),
        [] { return sso::CreateSSOController(); },
        false,
    });
    return *instance;
}

CPushManager::CPushManager(Dependencies dependencies) : mDeps(std::move(dependencies)) {}

CPushManager::~CPushManager() {
    if (mWorker.joinable()) {
        Uninit();
    }
    if (mDeps.ownsController) {
        delete mController.exchange(nullptr);
    }
}

void CPushManager::Init() {
    if (mWorker.joinable()) {
        return;  // one worker at a time
    }
    if (!mStopEvent) {
        mStopEvent = std::make_shared<StopEvent>();
    }
    // Every sign-in would ask for its service token without the redirect address; say so once per start.
    if (yelm::DeploymentSettings::current()->accountProfileUrl().empty()) {
        ModuleMessage(L"%ls", kNoProfileUrlWarning);
    }
    mWorker = std::thread(&CPushManager::WorkerThread, this, mStopEvent);
}

void CPushManager::Uninit() {
    std::shared_ptr<StopEvent> stop = std::move(mStopEvent);
    if (stop) {
        std::lock_guard<std::mutex> lock(stop->mutex);
        stop->signalled = true;
        stop->cv.notify_all();
    }
    if (mWorker.joinable()) {
        mWorker.join();
    }
    if (mDeps.network != nullptr) {
        mDeps.network->Stop();
        mDeps.network->RemoveObserver(this);
    }
    if (mDeps.stopEngine) {
        mDeps.stopEngine();
    }
    ModuleMessage(L"CPushManager::Uninit");
}

void CPushManager::WorkerThread(std::shared_ptr<StopEvent> stop) {
    if (mDeps.network != nullptr) {
        mDeps.network->Start();
        mDeps.network->AddObserver(this);
    }
    std::unique_lock<std::mutex> lock(stop->mutex);
    stop->cv.wait(lock, [&] { return stop->signalled; });
}

void CPushManager::TryStartEngine(bool force) {
    ModuleMessage(L"TryStartEngine, force: %d", force ? 1 : 0);
    if (force) {
        mEngineStarted.exchange(false);
    }
    if (mEngineStarted.load()) {
        ModuleMessage(L"TryStartEngine return");
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    if (sso::ISSOController* controller = mController.load()) {
        AskLogonState(*controller);
        return;
    }
    if (!mDeps.makeController) {
        return;
    }
    sso::ISSOController* controller = mDeps.makeController();
    if (controller == nullptr) {
        return;
    }
    mController.store(controller);
    controller->Start([this](bool connected) { OnAccountServiceConnect(connected); });
    ModuleMessage(L"StartSession");
}

bool CPushManager::IsEngineStarted() const {
    return mEngineStarted.load();
}

void CPushManager::RegisterAccountConnectCallback(std::function<void()> callback) {
    std::function<void()> previous;
    std::lock_guard<std::mutex> lock(mCallbackMutex);
    previous.swap(mAccountConnectCallback);
    mAccountConnectCallback = std::move(callback);
}

void CPushManager::OnNetworkChanged(bool connected) {
    ModuleMessage(L"OnNetworkChanged, connectState: %d", connected ? 1 : 0);
    if (!connected) {
        return;
    }
    if (mEngineStarted.load()) {
        const bool restarted = mDeps.restartEngine && mDeps.restartEngine();
        ModuleMessage(L"OnNetworkChanged, restart engine: %d", restarted ? 1 : 0);
        return;
    }
    TryStartEngine(false);
}

void CPushManager::AskLogonState(sso::ISSOController& controller) {
    controller.GetLogonInfo([this](const sso::GetAccountInfoResult& result, const std::u16string&,
                                   bool loggedOn) { GetLogInfo(result, loggedOn); });
}

void CPushManager::OnAccountServiceConnect(bool connected) {
    ModuleMessage(L"OnAccountServiceConnect, connected: %d", connected ? 1 : 0);
    sso::ISSOController* controller = mController.load();
    if (!connected || controller == nullptr) {
        return;
    }
    controller->SetCallerId(kCallerId);
    controller->RegisterLoginCallback([this](bool flag) { OnAccountLogin(flag); });
    controller->RegisterLogoutCallback([this](bool flag) { OnAccountLogout(flag); });
    AskLogonState(*controller);
}

void CPushManager::GetLogInfo(const sso::GetAccountInfoResult& /*result*/, bool loggedOn) {
    ModuleMessage(L"GetLogInfo, is log: %d", loggedOn ? 1 : 0);
    if (loggedOn) {
        RequestServiceToken();
    }
}

void CPushManager::RequestServiceToken() {
    sso::ISSOController* controller = mController.load();
    if (controller == nullptr) {
        return;
    }
    const std::string profileUrl = yelm::DeploymentSettings::current()->accountProfileUrl();
    controller->GetServiceToken(
        kServiceId,
        [this](const sso::GetAccountInfoResult& result, const std::u16string&, sso::ServiceInfo info) {
            ServiceTokenInfo(result, info);
        },
        std::string(), std::string(), profileUrl);
}

void CPushManager::ServiceTokenInfo(const sso::GetAccountInfoResult& result, const sso::ServiceInfo& info) {
    ModuleMessage(L"ServiceTokenInfo, result: %d, service len: %d", result.code,
                  static_cast<int>(info.service_token.size()));
    sso::ISSOController* controller = mController.load();
    if (result.failed != 0 || result.code != 0 || controller == nullptr) {
        platform::DebugOutput("====> ServiceTokenInfo fail");
        return;
    }
    ModuleMessage(L"GetAuthToken");
    const std::shared_ptr<const yelm::DeploymentSettings> settings = yelm::DeploymentSettings::current();
    controller->GetAuthInfo([this](const sso::GetAccountInfoResult& answer, const std::u16string&,
                                   sso::AuthInfo auth) { GetAuthInfo(answer, auth); },
                            kCallerId, kServiceId, settings->oauthClientId(), settings->oauthClientSecret(),
                            true, std::string(), kPt);
}

void CPushManager::GetAuthInfo(const sso::GetAccountInfoResult& result, const sso::AuthInfo& info) {
    ModuleMessage(L"GetAuthInfo, result: %d, access len: %d", result.code,
                  static_cast<int>(info.access_token.size()));
    if (result.failed != 0 || result.code != 0 || info.access_token.empty() || info.device_id.empty()) {
        platform::DebugOutput("====> get auth token fail");
        return;
    }
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(mStartStopMutex);
        // Tested again under the lock: another sign-in may have started an engine while this one waited.
        if (mEngineStarted.load()) {
            return;
        }
        started = StartEngine(info.access_token, info.device_id, static_cast<int64_t>(info.expires_in));
        mEngineStarted.exchange(started);
    }
    if (started) {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(mCallbackMutex);
            callback = mAccountConnectCallback;
        }
        if (callback) {
            callback();
        }
    }
    ModuleMessage(L"start Engine");
}

void CPushManager::RefreshAuthInfo(YelmEngine::RefreshDone done) {
    sso::ISSOController* controller = mController.load();
    if (controller == nullptr) {
        done(false, std::string(), 0);
        return;
    }
    const std::shared_ptr<const yelm::DeploymentSettings> settings = yelm::DeploymentSettings::current();
    controller->RefreshAuthInfo(
        [done](const sso::GetAccountInfoResult& result, const std::u16string&, sso::AuthInfo auth) {
            ModuleMessage(L"RefreshAuthInfo, result: %d, access len: %d", result.code,
                          static_cast<int>(auth.access_token.size()));
            done(result.failed == 0 && result.code == 0 && !auth.access_token.empty(), auth.access_token,
                 static_cast<int64_t>(auth.expires_in));
        },
        kServiceId, settings->oauthClientId(), settings->oauthClientSecret(), settings->oauthRedirectUrl(),
        kPt);
}

void CPushManager::OnAccountLogin(bool /*flag*/) {
    ModuleMessage(L"OnAccountLogin");
    RequestServiceToken();
}

void CPushManager::OnAccountLogout(bool /*flag*/) {
    ModuleMessage(L"OnAccountLogout");
    std::lock_guard<std::mutex> lock(mStartStopMutex);
    if (mDeps.stopEngine) {
        mDeps.stopEngine();
    }
    mEngineStarted.exchange(false);
}

bool CPushManager::StartEngine(const std::string& accessToken, const std::string& deviceId,
                               int64_t lifetimeSeconds) {
    EngineStartParams params;
    params.accessToken = accessToken;
    params.deviceId = deviceId;
    params.lifetimeSeconds = lifetimeSeconds;
    return mDeps.startEngine && mDeps.startEngine(params);
}

}  // namespace kord
