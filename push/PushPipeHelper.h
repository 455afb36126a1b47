// The push fan-out: the last stretch of a push's road. Each push the engine host hands over is wrapped in one
// qo.orvane.push.PushRequest (type 1, the authorisation value, the instructions text) and sent on the push
// pipe to every connected client application at once, or, while no client has said hello, kept as the one
// cached push while the client program is started in the active user session. A client's hello (a
// PushRequest of type 0) releases the cached push to every client; any client's channel failure clears the
// hello and the cache, so pushes are cached and the client started again until the next hello.
//
// Lifetime: made by the engine host and kept until the process ends; a test that destroys one must do so on
// a thread of its own (not in a handler callback): the server and its channels are stopped first.
//
// Threads: BroadcastMessage runs on the engine's instruction-manager thread, the handler's callbacks on the
// pipe's dispatch and monitor threads, CreatePushServer on the thread of the first engine start. Lock order:
// the cache lock, then the pipe server's lock, then a channel's queue lock; the host log callback's lock may
// be taken under the cache lock. The client program is started with no lock held.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Sources/IPCServer.h"

class PushServerHandler;

// Told each time the fan-out has finished with a client data frame or a channel failure, on the thread that
// dealt with it (a pipe dispatch or monitor thread). Must not call back into the fan-out.
class PushClientObserver {
  public:
    virtual ~PushClientObserver() = default;
    virtual void OnClientEventHandled() = 0;
};

class PushPipeHelper {
  public:
    // Starts a program as the active session's user; the answer is not looked at.
    using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

    // The push pipe's name.
    static const wchar_t kPushPipeName[];
    // The client program, in the host executable's directory, and its one argument.
    static const char kClientProgramName[];
    static const char kClientArgument[];

    // The client program beside the host executable, started by platform::CreateProcessInActiveSession.
    PushPipeHelper();
    // The client program in hostDirectory, started by launcher.
    PushPipeHelper(std::string hostDirectory, Launcher launcher);
    ~PushPipeHelper();
    PushPipeHelper(const PushPipeHelper&) = delete;
    PushPipeHelper& operator=(const PushPipeHelper&) = delete;

    // Not owned; null: nobody is told. Before CreatePushServer only; must outlive the helper.
    void SetClientObserver(PushClientObserver* observer) { mClientObserver = observer; }
    // Creates the handler and the push pipe server, which starts accepting clients at once. Called once.
    void CreatePushServer();
    // Sends one push (UTF-8 texts) to every client, or caches it and starts the client program (see above).
    // Without a server the push is dropped.
    void BroadcastMessage(const std::string& authorization, const std::string& instructions);

  private:
    friend class PushServerHandler;

    // From the handler's callbacks; each takes mCacheLock.
    void OnHello(PushServerHandler& handler);
    void OnClientFailed(PushServerHandler& handler);
    void ClientEventHandled() const;

    const std::string mHostDirectory;
    const Launcher mLauncher;
    PushClientObserver* mClientObserver = nullptr;  // set before the server's threads start

    // Guards the cache, every change of the handler's client-connected flag and every decision on it, and
    // the two pointers, which CreatePushServer sets once.
    std::mutex mCacheLock;
    std::unique_ptr<PushServerHandler> mHandler;  // GUARDED_BY(mCacheLock)
    std::unique_ptr<IPCServer> mServer;           // GUARDED_BY(mCacheLock)
    std::string mCache;                           // GUARDED_BY(mCacheLock): one serialised push, or empty
};
