// The push manager: the module's sign-in sequencer. It owns the module's worker thread (which subscribes to
// connectivity changes), keeps the engine-started flag, and runs the sign-in chain through the local account
// service: logon state, then a service token, then the OAuth auth info, whose access token, device id and
// lifetime start a new engine through the engine host. Every message goes to the host as a module message.
//
// Sign-in begins on TryStartEngine (from the host, or a connectivity change with internet while the flag is
// clear), on every connection of the account pipe and on every login notification. A logout releases the
// engine and clears the flag.
//
// Threads: host threads (exports), the worker thread, the connectivity thread, the account client's connect
// thread and dispatch tasks (the engine build and start run on the task that carries the auth-info answer).
// Locks: mMutex covers only the account-controller step of TryStartEngine and may be held while a module
// message is sent; mStartStopMutex covers a sign-in's start and a logout's release (engine host locks nest
// in it); mCallbackMutex and mStopMutex nest nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "account/ISSOController.h"
#include "push/INetworkChanged.h"
#include "push/NetworkEvent.h"
#include "push/YelmEngine.h"

namespace kord {

class CPushManager final : public INetworkChanged {
  public:
    // What the push manager drives; the process's instance uses the engine host, the network monitor and a
    // new account controller. Tests put their own in place.
    struct Dependencies {
        std::function<bool(const EngineStartParams&)> startEngine;
        std::function<bool()> stopEngine;
        std::function<bool()> restartEngine;
        NetworkEvent* network = nullptr;
        std::function<sso::ISSOController*()> makeController;
        // Whether the destructor frees the controller (tests); the process's one is kept to the end.
        bool ownsController = false;
    };

    static constexpr int32_t kCallerId = 20;
    static constexpr const char kServiceId[] = "pcsso";
    static constexpr const char kPt[] = "1";
    // Module message of an Init whose settings have no account_profile_url.
    static constexpr const wchar_t kNoProfileUrlWarning[] =
        L"warning: account_profile_url is not set: service token requests go without their redirect address";

    // The process's push manager, made on first use and kept for the life of the process.
    static CPushManager& Instance();

    explicit CPushManager(Dependencies dependencies);
    // Uninit when initialised; frees the controller only when it owns it. Must not run on a thread of the
    // account controller.
    ~CPushManager();
    CPushManager(const CPushManager&) = delete;
    CPushManager& operator=(const CPushManager&) = delete;

    // Creates the stop event when there is none and starts the worker thread (unless one runs already).
    // Raises std::system_error when the thread cannot be created.
    void Init();
    // Stops and joins the worker, ends the subscription and releases the engine. The controller, the flag
    // and the fan-out stay.
    void Uninit();
    void TryStartEngine(bool force);
    bool IsEngineStarted() const;
    void RegisterAccountConnectCallback(std::function<void()> callback);
    // Asks the account service for a new access token of the signed-in account; `done` hears whether one
    // came, the token and its lifetime (on the account channel's task, or at once while the pipe is down).
    void RefreshAuthInfo(YelmEngine::RefreshDone done);

    void OnNetworkChanged(bool connected) override;

  private:
    struct StopEvent {
        std::mutex mutex;
        std::condition_variable cv;
        bool signalled = false;  // GUARDED_BY(mutex)
    };

    void WorkerThread(std::shared_ptr<StopEvent> stop);
    void OnAccountServiceConnect(bool connected);
    void OnAccountLogin(bool flag);
    void OnAccountLogout(bool flag);
    void GetLogInfo(const sso::GetAccountInfoResult& result, bool loggedOn);
    void ServiceTokenInfo(const sso::GetAccountInfoResult& result, const sso::ServiceInfo& info);
    void GetAuthInfo(const sso::GetAccountInfoResult& result, const sso::AuthInfo& info);
    void RequestServiceToken();
    bool StartEngine(const std::string& accessToken, const std::string& deviceId, int64_t lifetimeSeconds);
    void AskLogonState(sso::ISSOController& controller);

    const Dependencies mDeps;

    std::atomic<sso::ISSOController*> mController{nullptr};  // set once under mMutex, then never changed
    std::atomic<bool> mEngineStarted{false};
    std::mutex mMutex;
    // Held across the flag test and the engine start of a sign-in, and across a logout's release: sign-ins
    // on two account channels (one failed under a slow start, its reconnection signing in again) make one
    // engine, and the flag is true only while an engine runs.
    std::mutex mStartStopMutex;

    // Init, Uninit and the destructor come from the host's thread, one at a time.
    std::shared_ptr<StopEvent> mStopEvent;
    std::thread mWorker;

    std::mutex mCallbackMutex;
    std::function<void()> mAccountConnectCallback;  // GUARDED_BY(mCallbackMutex)
};

}  // namespace kord
