// The client side of the pipe framework: a connector that keeps one connection to a pipe server alive.
//
// A ClientPipeConnector holds the pipe name, the client's name and the client's handler. Its connect thread
// tries to open the pipe about once a second until it succeeds, builds a client channel (IPCClient),
// announces the client's name (always the first frame the server receives) and reports the connection. When
// the pipe breaks, the handler hears OnDisconnected and the channel is released; the handler's owner then
// calls StartConnectThread() again.
//
// The server must run as root or as this process's own user (platform::TrustPipeServer); any other server is
// treated as if the pipe were not there, so nothing is ever sent to it.
//
// Which thread calls the handler:
//   OnConnected     the connect thread
//   OnMessage       the channel's dispatch task, one message at a time, in order
//   OnDisconnected  the channel's monitor thread; always after that channel's OnConnected has returned
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Sources/ChannelRegistry.h"
#include "Sources/IPCAsync.h"

class ClientPipeConnector;

// A client channel: an IPCAsync that owns its handler and knows its pipe name.
class IPCClient : public IPCAsync {
  public:
    static std::shared_ptr<IPCClient> Create(const std::wstring& pipeName);
    // Destroys the handler once no thread of the channel runs any more; the pipe closes with the channel.
    ~IPCClient() override;

    // Takes ownership of the handler; before StartThreads only.
    void SetOwnedHandler(std::unique_ptr<IPCMessageHandler> handler);
    // Calls the handler's OnConnected(this) when a handler is set.
    void OnConnected() override;
    const std::wstring& GetPipeName() const { return mPipeName; }

  private:
    explicit IPCClient(const std::wstring& pipeName) : mPipeName(pipeName) {}

    const std::wstring mPipeName;
    std::unique_ptr<IPCMessageHandler> mOwnedHandler;
};

// What the owner of a reconnecting client implements. Shared between the owner and the connector; each
// channel reaches it only through a weak reference, so a channel that outlives it drops its messages.
class ClientPipeHandler {
  public:
    virtual ~ClientPipeHandler() = default;

    // One data frame's payload; the bytes are valid only during the call.
    virtual void OnMessage(IIPC* channel, const uint8_t* data, uint32_t length) = 0;
    // The connection is up and the name frame has been queued. Must not release the channel: its failure
    // report waits for this call to return.
    virtual void OnConnected(IIPC* channel) = 0;
    // The pipe broke: GetLastError() holds 109, 232 or 233 and the connector's channel is already cleared.
    // The channel is released right after this returns. The usual answer is mConnector->StartConnectThread().
    virtual void OnDisconnected(IIPC* channel) = 0;

    ClientPipeConnector* GetConnector() const { return mConnector.load(); }
    // The pipe error with which the last channel ended.
    uint32_t GetLastError() const { return mLastError.load(); }

  protected:
    friend class ClientPipeConnector;
    friend class PipeRecvHander;
    // Set by the connector's constructor, cleared by its destructor.
    std::atomic<ClientPipeConnector*> mConnector{nullptr};
    std::atomic<uint32_t> mLastError{0};
};

// The handler of one client channel: forwards to the ClientPipeHandler while that still exists.
class PipeRecvHander : public IPCMessageHandler {
  public:
    explicit PipeRecvHander(std::weak_ptr<ClientPipeHandler> handler) : mHandler(std::move(handler)) {}

    void OnMessage(IIPC* channel, const uint8_t* data, uint32_t length) override;
    // Records the error, clears the connector's channel (if it is still this one), calls OnDisconnected, then
    // releases the channel. Waits first until this channel's OnConnected has returned.
    void OnFailed(IIPC* channel, uint32_t error) override;
    void OnConnected(IIPC* channel) override;

  private:
    const std::weak_ptr<ClientPipeHandler> mHandler;
    std::mutex mMutex;
    std::condition_variable mCv;
    bool mConnectedDone = false;  // GUARDED_BY(mMutex)
};

// Thread safety: every operation may be called from any thread, including the handler's callbacks, except the
// destructor, which must not run on the connect thread or inside a handler callback of this connector.
class ClientPipeConnector {
  public:
    // Takes a share of the handler and points the handler back at this connector. Starts nothing.
    ClientPipeConnector(const std::wstring& pipeName, std::shared_ptr<ClientPipeHandler> handler,
                        std::string clientName = std::string());
    // Stops and joins every connect thread, releases the current channel with Release(true) and waits for any
    // earlier channel whose failure is still being handled, then gives up its share of the handler.
    ~ClientPipeConnector();
    ClientPipeConnector(const ClientPipeConnector&) = delete;
    ClientPipeConnector& operator=(const ClientPipeConnector&) = delete;

    // Sets the connecting flag and starts a connect thread. False (and nothing started) once the connector is
    // being destroyed, or while another connect thread is still connecting.
    bool StartConnectThread();
    // The current channel, or null while not connected. Holding the reference keeps the channel's memory
    // alive; a send on a channel that has failed meanwhile is dropped.
    std::shared_ptr<IIPC> GetChannel() const;
    // Clears the current channel, but only while it is still `failed` (a newer channel is never overwritten).
    void ClearChannel(const IIPC* failed);
    bool IsConnecting() const;

    const std::wstring& GetPipeName() const { return mPipeName; }
    const std::string& GetClientName() const { return mClientName; }

  private:
    struct ConnectThreadSlot {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void ConnectThread(const std::shared_ptr<std::atomic<bool>>& done);
    // One attempt; the new, running channel or null.
    std::shared_ptr<IPCClient> TryConnect();
    // Waits for the stop or for the pause to pass; true when stopped.
    bool PauseUnlessStopped();

    const std::shared_ptr<ClientPipeHandler> mHandler;
    const std::wstring mPipeName;
    const std::string mPrintableName;
    const std::string mClientName;

    mutable std::mutex mMutex;
    std::condition_variable mStopCv;
    ChannelRegistry<IPCClient> mChannels;   // GUARDED_BY(mMutex): the current channel listed
    bool mConnecting = false;               // GUARDED_BY(mMutex)
    bool mStop = false;                     // GUARDED_BY(mMutex)
    std::list<ConnectThreadSlot> mThreads;  // GUARDED_BY(mMutex)
    // The user of the untrusted server last refused (a uid, or a SID on Windows), so that refusal is printed
    // once, not on every retry; cleared by any other outcome. GUARDED_BY(mMutex)
    std::optional<std::string> mRefusedServer;
};
