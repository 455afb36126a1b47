// The engine host: turns a successful sign-in into a running engine and hands every push of that engine to
// the push fan-out.
//
// At every start it reads config.json beside the host executable ("env", "log"), fills a new engine
// configuration and client information, creates a new engine (OAuth, type 1), installs the engine log file
// when "log" is true, registers its capabilities and starts the engine. The first successful start (or the
// first usable connection of an engine whose start gave up) also creates the push fan-out and its pipe
// server, which then serve for the life of the process. It keeps the access token and its lifetime of the
// last sign-in (or of a refresh the engine forced since), which the authorisation capability serves.
//
// Threads: initEngine runs on the account pipe's dispatch task; StopEngine on a host thread or a logout
// dispatch task; Restart on the connectivity thread; HandlePushInstruction on the engine's
// instruction-manager thread; AccessToken and Lifetime on engine threads.
//
// Locks: mMutex guards the token, the lifetime, the engine pointer and the fan-out pointer, and is never held
// while an engine operation or the fan-out runs. mInitMutex serialises whole starts (so "env" and "log" are
// read and used by one start at a time); it is taken before mMutex, never under it.
//
// No engine is ever destroyed on one of its own threads: a thread that finds its copy of the engine replaced
// hands the copy over to mRetired, which the next start, stop or the destructor empties on its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host_paths.h"
#include "push/PushPipeHelper.h"
#include "yelm/core/Engine.h"
#include "yelm/spec/Instruction.h"

class ClientLoggerHooker;

struct EngineStartParams {
    std::string accessToken;  // a credential: never logged
    std::string deviceId;
    int64_t lifetimeSeconds = 0;
};

class YelmEngine {
  public:
    using EngineFactory = std::function<std::shared_ptr<yelm::Engine>(
        std::shared_ptr<yelm::YelmConfig>, std::shared_ptr<yelm::Settings::ClientInfo>, int authType)>;
    using FanOutFactory = std::function<std::unique_ptr<PushPipeHelper>()>;
    // The answer to a token refresh: whether a new access token came, the token and its lifetime.
    using RefreshDone = std::function<void(bool ok, const std::string& accessToken, int64_t lifetimeSeconds)>;
    // Asks the account service for a new access token; `done` runs once, on any thread, maybe at once.
    using TokenRefresher = std::function<void(RefreshDone done)>;
    // Where the files are and what makes the engine and the fan-out; tests replace them.
    struct Options {
        // Where config.json and the engine log file are.
        std::string hostDirectory = platform::GetHostDirectory();
        // Where data.json is.
        std::string storageDirectory = platform::CurrentDirectory();
        EngineFactory makeEngine = &yelm::Engine::create;
        FanOutFactory makeFanOut = [] { return std::make_unique<PushPipeHelper>(); };
        // Empty: a forced refresh hands back the sign-in's token.
        TokenRefresher refreshToken;
    };
    // How long a forced token request waits for the account service's answer; a later answer still
    // replaces the token for the next request.
    static constexpr int kTokenRefreshWaitMs = 3000;

    static constexpr const char kConfigFileName[] = "config.json";
    static constexpr const char kLogTag[] = "[custom]---YelmEngine";
    static constexpr int kAuthTypeOAuth = 1;
    static constexpr int kCapabilitiesVersion = 13;

    // The process's engine host, made on first use and kept for the life of the process.
    static YelmEngine& Instance();

    explicit YelmEngine(Options options);
    // Releases and drops the engine, then frees the fan-out (stopping its pipe server).
    ~YelmEngine();
    YelmEngine(const YelmEngine&) = delete;
    YelmEngine& operator=(const YelmEngine&) = delete;

    // Builds and starts a new engine, replacing the current one; true when it started.
    bool initEngine(const EngineStartParams& params);
    // Releases the current engine, which stays referenced; always true.
    bool StopEngine();
    // Makes the current engine reconnect; false without an engine or when it is released.
    bool Restart();
    // Every instruction of namespace "General": a "General.Push" goes to the fan-out once it exists.
    void HandlePushInstruction(const std::shared_ptr<yelm::Instruction>& instruction);

    // Of the last build (or of a refresh since).
    std::string AccessToken() const;
    int64_t Lifetime() const;
    // Asks the account service for a new access token for the current build, waits for it a bounded time
    // and answers the token to use: the new one, or the one held when none came. Called on engine threads.
    std::string RefreshAccessToken() const;

    // What the last config.json reading left; for tests.
    int EnvironmentNumber() const;
    bool LogSwitch() const;
    bool HasFanOut() const;

  private:
    void LoadConfig();
    // Returns the replaced engine, to be dropped by the caller outside every lock.
    std::shared_ptr<yelm::Engine> BuildEngine(const EngineStartParams& params);
    bool StartEngine(const std::shared_ptr<yelm::Engine>& engine);
    std::shared_ptr<yelm::Engine> CurrentEngine() const;
    // Makes the fan-out and its pipe server unless they exist: after a successful start, and when a
    // connection of the engine has become usable (also after a start that gave up).
    void EnsureFanOut();
    // Drops a copy of the engine taken by an engine thread without ever dropping the last reference there.
    void LetGoOnEngineThread(std::shared_ptr<yelm::Engine>& engine);
    void FlushEngineLog();
    // Destroys the engines handed over by engine threads; never called on an engine thread.
    void DropRetired();

    const Options mOptions;

    mutable std::mutex mInitMutex;
    int mEnvironment = 0;     // GUARDED_BY(mInitMutex)
    bool mLogSwitch = false;  // GUARDED_BY(mInitMutex)

    // The token and its lifetime; shared with refresh answers that may come after this object has gone.
    struct Credentials {
        std::mutex mutex;
        std::string accessToken;      // GUARDED_BY(mutex); a credential: never logged
        int64_t lifetimeSeconds = 0;  // GUARDED_BY(mutex)
        uint64_t build = 0;           // GUARDED_BY(mutex); a refresh answer applies to its own build only
    };
    const std::shared_ptr<Credentials> mCredentials = std::make_shared<Credentials>();

    // Serialises the fan-out's creation; taken before mMutex. Not mInitMutex: the first connection is
    // reported inside a start.
    std::mutex mFanOutMutex;
    mutable std::mutex mMutex;
    std::shared_ptr<yelm::Engine> mEngine;    // GUARDED_BY(mMutex)
    std::weak_ptr<ClientLoggerHooker> mLogHooker;  // GUARDED_BY(mMutex); the logger owns the sink
    std::unique_ptr<PushPipeHelper> mFanOut;  // GUARDED_BY(mMutex); set once, freed at destruction
    std::vector<std::shared_ptr<yelm::Engine>> mRetired;  // GUARDED_BY(mMutex)
};
