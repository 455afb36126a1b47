// The pipe server: serves one pipe name to any number of local clients, each on a channel of its own
// (IPCAsync), all reporting to one handler, and sends payloads to all of them or to those of a given name.
//
// Who may connect: root, this process's own user, and users with a login session in state "active" or
// "online" (platform/peer_policy.h; sessions from platform::DefaultSessions(), read at each connection). Any
// other peer is closed at once; the handler never hears of it.
//
// Threads: a listener thread accepts one client after another and calls the handler's OnConnected; each
// channel's threads call OnMessage (dispatch task) and OnFailed (monitor thread). Broadcast may be called
// from any thread, including from the handler's callbacks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Sources/ChannelRegistry.h"
#include "Sources/IPCAsync.h"
#include "platform/msg_pipe.h"
#include "platform/sessions.h"

// Base of a server's handler: the user supplies OnMessage and OnConnected.
class IPCServerHandler : public IPCMessageHandler {
  public:
    // Prints "<OnFailed erroCode: %d>\n" and releases the channel, which takes it off its server's list and
    // frees it once its threads are done. An override should call this first.
    void OnFailed(IIPC* channel, uint32_t error) override;
};

class IPCServer : public IKeyChangeObserver {
  public:
    // Starts serving pipeName (`\\.\pipe\NAME`, see platform/msg_pipe.h) on a listener thread and returns at
    // once, before the pipe exists. handler is not owned and must outlive the server; it may be null.
    static std::unique_ptr<IPCServer> Create(IPCServerHandler* handler, const std::wstring& pipeName);

    // Stops the listener, releases every channel without notifying itself (their peers see end of file; the
    // handler gets no OnFailed for them) and waits until no thread of the server or of its channels runs.
    // Must not run on the listener thread or on any thread of its channels, that is, not inside a handler
    // callback.
    ~IPCServer() override;
    IPCServer(const IPCServer&) = delete;
    IPCServer& operator=(const IPCServer&) = delete;

    // Queues the payload as one data frame on each listed channel, in the order they were accepted: on every
    // one when target is empty, else on those named target and those that never announced a name. Each
    // channel gets its own copy; nothing is reported back (a channel whose write side has ended drops it).
    void Broadcast(const void* data, uint32_t length, const std::string& target);

    void OnKeyChanged(IIPC* pIPC) override;
    void OnClosed(IIPC* channel) override;

  private:
    IPCServer(IPCServerHandler* handler, const std::wstring& pipeName);
    static void ListenThread(IPCServer* pServer);
    void AcceptLoop();
    // Waits for the stop or for the pause to pass; true when stopped.
    bool PauseUnlessStopped();

    const std::wstring mPipeName;
    const std::string mPrintableName;
    IPCServerHandler* const mHandler;
    const std::shared_ptr<platform::SessionSource> mSessions;

    // Lock order: mLock, then a channel's own mutex.
    std::mutex mLock;
    ChannelRegistry<IPCAsync> mChannels;                 // GUARDED_BY(mLock): listed in accept order
    std::map<std::string, std::weak_ptr<IIPC>> mKeyMap;  // GUARDED_BY(mLock)
    std::atomic<bool> mStopping{false};

    std::mutex mStopMutex;
    std::condition_variable mStopCv;
    bool mStopEvent = false;  // GUARDED_BY(mStopMutex)
    // Made and freed by the listener thread; the destructor shuts it down to wake a blocked accept.
    std::unique_ptr<platform::MsgListener> mListener;  // GUARDED_BY(mStopMutex)
    std::thread mListenThread;
};
