// The engine: the hub every component of the core is made with and reaches its siblings through.
//
// It owns its worker, response-timeout watchdog, event manager, instruction manager, long connection,
// tracking manager and trace manager (made in that order, destroyed backwards); it shares the configuration,
// the client information, the authentication provider (made by the first `start`) and the capabilities,
// which it keeps in a table keyed by capability name.
//
// Thread safety of the accessors below: the configuration, client information, authentication type, clock
// and the owned components are set when the engine is made and never change until it is destroyed, so any
// thread may read them without a lock; the components themselves are thread-safe as their headers say. The
// capability table and the provider are read under the capability mutex.
//
// Locks, outer first: the main mutex (`start`, `release`, the posting operations), then the long
// connection's mutex, then the capability mutex. The capability mutex is held only to look up, insert or
// copy a pointer; nothing is called while it is held.
//
// Every thread the engine or one of its components starts marks itself with `EngineThreadMark`. An engine
// whose last reference drops on such a thread is destroyed on a new thread of its own instead, since its
// destructor joins every engine thread.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"
#include "yelm/core/Clock.h"
#include "yelm/core/Engine.h"
#include "yelm/core/EngineComponents.h"
#include "yelm/core/IAuthProvider.h"
#include "yelm/core/ILongConnection.h"
#include "yelm/core/ITrackManager.h"

namespace yelm {

class EventManager;
class HttpCancel;
class InstructionManager;
class TimeoutManager;
class Worker;

class EngineImpl final : public Engine {
  public:
    static constexpr const char ENGINE_VERSION[] = "2.0.63";
    static constexpr const char SPEC_VERSION[] = "0.0.347";
    static constexpr const char MIN_SPEC_VERSION[] = "0.0.201";
    // The 40-hex-digit commit of the build (a build setting), printed in the version line only.
    static const char* buildCommit();

    // Largest chunk `postData` accepts.
    static constexpr uint32_t kMaxPostDataBytes = 16000;

    // `Engine::create` with a chosen set of components (tests).
    static std::shared_ptr<EngineImpl> create(std::shared_ptr<YelmConfig> config,
                                              std::shared_ptr<Settings::ClientInfo> clientInfo, int authType,
                                              EngineComponents components);

    // Each part "." separated, code = code * 1000 + its decimal value (0 for a part that is no number):
    // "0.0.347" is 347, "2.0.63" is 2000063.
    static int getVersionCode(const std::string& version);

    // ---- Engine
    bool registerCapability(std::shared_ptr<Capability> capability) override;
    bool postEvent(const std::shared_ptr<Event>& event) override;
    bool postData(const uint8_t* data, uint32_t length) override;
    bool postRawData(const uint8_t* data, uint32_t length) override;
    bool trackAppData(const Json::Value& appData) override;
    std::string genUUID() override;
    void interrupt() override;
    void release() override;
    bool start() override;
    bool restart() override;
    std::string getAuthorization() override;
    std::string requestAuthorization() override;
    int64_t getExpireAt() override;
    bool setAuthorizationTokens(const std::string& accessToken, const std::string& refreshToken,
                                int expiresIn) override;
    bool networkDetect() override;
    void setLoggerHooker(std::shared_ptr<LoggerHooker> hooker) override;
    void traceStart() override;
    void traceTimeStamps2(const std::string& key, int64_t ms) override;
    void traceTimeStamps(const std::string& key) override;
    void traceResult(const std::string& key, const std::string& value) override;
    void traceResult(const std::string& key, int value) override;
    void traceRequestId(const std::string& id) override;
    void finishTrace() override;

    // ---- Added operations.
    // Copies the capability registered under `name` into `out`; false, `out` untouched, when none is. Once
    // release has begun the engine's own threads find only storage and tracking, so the host hears nothing
    // more from them.
    virtual bool getCapability(const std::string& name, std::shared_ptr<Capability>& out);
    // When the current token's background refresh is due, milliseconds since the Unix epoch; 0 when unknown.
    virtual int64_t getRefreshAt();

    // The capability under `name` as interface T; null when none is registered or it is not a T.
    template <class T>
    std::shared_ptr<T> findCapability(const std::string& name) {
        std::shared_ptr<Capability> found;
        if (!getCapability(name, found)) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(found);
    }

    // ---- Accessors (see the thread-safety note above).
    const std::shared_ptr<YelmConfig>& getConfig() const { return mConfig; }
    const std::shared_ptr<Settings::ClientInfo>& getClientInfo() const { return mClientInfo; }
    // The client information's "device_id" (never empty once the engine is made).
    const std::string& getDeviceId() const { return mDeviceId; }
    int getAuthType() const { return mAuthType; }
    Clock& getClock() const { return *mClock; }
    const std::shared_ptr<Clock>& getClockPtr() const { return mClock; }
    const EngineComponents& getComponents() const { return mComponents; }

    Worker& getWorker() const { return *mWorker; }
    TimeoutManager& getTimeoutManager() const { return *mTimeoutManager; }
    EventManager& getEventManager() const { return *mEventManager; }
    InstructionManager& getInstructionManager() const { return *mInstructionManager; }
    ILongConnection& getLongConnection() const { return *mLongConnection; }
    ITrackManager& getTrackManager() const { return *mTrackManager; }
    ITraceManager& getTraceManager() const { return *mTraceManager; }
    // Null until the first `start` made one (and for an authentication type without a provider).
    std::shared_ptr<IAuthProvider> getAuthProvider();
    // Every HTTP request the engine's threads make carries this; `release` cancels it first.
    const std::shared_ptr<HttpCancel>& getHttpCancel() const { return mHttpCancel; }

    // Started and its first connection came up (also later, after a start that gave up): read without a lock
    // by the managers' threads.
    bool isAvailable() const { return mAvailable.load(); }
    bool isReleased() const { return mReleased.load(); }
    // The long connection has become usable: a start that gave up waiting still makes the engine available
    // then, and the event manager sends what waits. Called on the long-connection thread.
    void onConnectionUsable();
    // The calling thread is one of this engine's threads.
    bool isEngineThread() const;

    ~EngineImpl();

  private:
    struct Deleter {
        void operator()(EngineImpl* engine) const;
    };
    friend class EngineThreadMark;

    EngineImpl(std::shared_ptr<YelmConfig> config, std::shared_ptr<Settings::ClientInfo> clientInfo,
               int authType, EngineComponents components);

    void setLwsLogLevel();
    void checkConfig();
    void hijackDetect();
    void createAuthProvider();
    bool waitForProbe(INetworkProbe& probe, const char* timeoutLine);
    // Clears the started state and stops the threads, once.
    void releaseOnce();

    std::mutex mMainMutex;
    std::mutex mCapabilityMutex;
    std::atomic<bool> mAvailable{false};
    // Orders the writes of mAvailable and mReleased against a connection that becomes usable; taken after
    // mMainMutex, before the long connection's mutex.
    std::mutex mAvailabilityMutex;
    const std::shared_ptr<YelmConfig> mConfig;
    const std::shared_ptr<Settings::ClientInfo> mClientInfo;
    const std::string mDeviceId;
    const int mAuthType;
    const EngineComponents mComponents;
    const std::shared_ptr<Clock> mClock;
    const std::shared_ptr<HttpCancel> mHttpCancel;
    std::map<std::string, std::shared_ptr<Capability>> mCapabilities;  // GUARDED_BY(mCapabilityMutex)
    std::unique_ptr<Worker> mWorker;
    std::unique_ptr<TimeoutManager> mTimeoutManager;
    std::unique_ptr<EventManager> mEventManager;
    std::unique_ptr<InstructionManager> mInstructionManager;
    std::unique_ptr<ILongConnection> mLongConnection;
    std::shared_ptr<IAuthProvider> mProvider;  // GUARDED_BY(mCapabilityMutex); written under mMainMutex too
    std::unique_ptr<ITrackManager> mTrackManager;
    std::unique_ptr<ITraceManager> mTraceManager;
    std::atomic<bool> mReleased{false};  // written under mMainMutex
};

// Marks the running thread as a thread of `engine` for as long as it lives; put one at the top of every
// engine thread's body.
class EngineThreadMark {
  public:
    explicit EngineThreadMark(const EngineImpl* engine);
    ~EngineThreadMark();
    EngineThreadMark(const EngineThreadMark&) = delete;
    EngineThreadMark& operator=(const EngineThreadMark&) = delete;

  private:
    const EngineImpl* mPrevious;
};

}  // namespace yelm
