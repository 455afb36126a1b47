// The engine's one long connection to the cloud: a WebSocket client that stays open for the life of a
// started engine, reconnects by itself when the connection breaks, carries the engine's events out and the
// cloud's instructions in.
//
// One thread, the long-connection thread, runs `wsLoop`: prepare the upgrade headers, make a library context,
// connect, service the connection until it breaks, wait a randomised, exponentially growing back-off
// (ReconnectBackoff) and start again. Every library callback runs on that thread. Each attempt runs in one of
// two modes, chosen by its URL: wss (TLS, frames as they are, the init event first) or plain ws with the
// transport encryption (the cloud's challenge must be answered before the connection counts as up; every
// frame is encrypted). The adaptive ping interval is PingInterval's, the wss choice WssMode's, the refusal
// rules WsRefusal's, the first frames InitEventBuilder's.
//
// Keep-alive: the library pings when `interval` seconds have passed since the last PONG (or the
// establishment) and hangs up when 5 s more pass without one. Older library versions pinged after that many
// idle seconds; this library knows only the PONG-based rule.
//
// Threads and locks. `open`, `switchToWssMode` run on the thread that starts the engine (main mutex held);
// `send`, `disconnect`, `isConnected` on the event-manager thread; `reconnect` on any engine or host thread;
// `close` and the destructor never on the long-connection thread. Lock order: the engine's main mutex or the
// event manager's mutex, then mMutex, then the engine's capability mutex. `onDisconnected` of the connection
// capability is called with mMutex held, `onConnected` for a start's first connection with the caller's
// locks and mMutex held, for later reconnections with neither. `release` gives mMutex up while it joins.
//
// Usable: a connection carries events only once it is up and, in plain-ws mode, its challenge answered;
// `send` refuses frames before that, so nothing overtakes the handshake's own frames. Every connection must
// become usable within "connection.connect_timeout" of its attempt's start or it is dropped and retried with
// the back-off; the attempt count returns to 0, and the host hears `onConnected`, only when it is usable.
// When `open` gives up at its deadline, the thread keeps trying in the background until a connection is
// usable or the engine is released, and that later success reaches the host as a reconnection does.
//
// Waits never lose a wake-up: the back-off and notify waits test the running flag and a reconnect request
// under mMutex, so a `close` or `reconnect` that arrives while the thread is busy ends the next wait at once.
#pragma once

#include <libwebsockets.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <json/json.h>

#include "yelm/core/ILongConnection.h"
#include "yelm/core/WsData.h"
#include "yelm/net/ConnectionTrack.h"
#include "yelm/net/PingInterval.h"
#include "yelm/net/TrustStore.h"
#include "yelm/net/WsClientEngine.h"
#include "yelm/net/WsFrameAssembler.h"
#include "yelm/net/WssMode.h"

namespace yelm {

class Event;
class HttpDns;
class LiteCryptInterceptor;
class LwsClientCallback;
class TrackData;
class TrackInfo;

class WsClient : public ILongConnection {
  public:
    // A service pass ends at least this often, so flag changes are seen within it even without a wake-up.
    static constexpr int kServiceSliceMs = 1000;
    // Each connection phase (TCP, TLS, upgrade answer) gets this long.
    static constexpr int kConnectPhaseTimeoutSeconds = 5;
    // After the ping interval without a PONG, the connection is dropped this much later.
    static constexpr int kPongGraceSeconds = 5;
    // `open` looks at the connection at least this often while it waits.
    static constexpr int64_t kConnectWaitSliceMs = 500;
    static constexpr int kDefaultConnectTimeoutSeconds = 15;
    static constexpr int kRsaKeyLengthBits = 2048;
    // Room for the upgrade request: a long token, encrypted and base64-expanded, must fit.
    static constexpr unsigned int kServiceBufferBytes = 16384;

    explicit WsClient(std::shared_ptr<WsClientEngine> engine);
    ~WsClient() override;
    WsClient(const WsClient&) = delete;
    WsClient& operator=(const WsClient&) = delete;

    // ---- ILongConnection
    bool open() override;
    void close() override;
    void reconnect() override;
    void disconnect() override;
    bool isConnected() override;
    bool isUsable() override;
    bool send(std::shared_ptr<WsData> data) override;
    void switchToWssMode() override;

  private:
    // Hands the library's callbacks to onCallback and ends the TLS handshake hold.
    friend class LwsClientCallback;
    using Lock = std::unique_lock<std::mutex>;

    // Both with mMutex held on entry and on return.
    bool connect(Lock& held);
    void release(Lock& held);

    void wsLoop();
    void runAttempt();
    void serviceLoop(lws_context* context);
    void waitBeforeReconnect();

    std::string getUrl();
    bool prepareHeader(bool forceRefreshToken);
    lws_context* initWsContext();

    int onCallback(lws* wsi, int reason, void* in, size_t len);
    void onConnectionError(lws* wsi, void* in, size_t len);
    void onConnectionEstablished(lws* wsi);
    void onPeerClose(void* in, size_t len);
    void onClosed(lws* wsi, void* in, size_t len);
    // Mutex held, in the section that made the connection usable: resets the attempt count and answers
    // whether the host is to hear of it (not when `open` still waits: it reports the connection itself).
    bool becameUsableLocked();
    // After that section: tells the host when asked to, and wakes the engine.
    void onUsable(bool tellHost);
    // Mutex held.
    bool usableLocked() const { return mClientWsi && (!mEstablishedEncrypted || mHandshakeDone); }
    // Drops a connection whose handshake missed its deadline.
    void checkHandshakeDeadline();
    void onReceive(lws* wsi, void* in, size_t len);
    void readFinal(const std::shared_ptr<WsData>& message);
    bool handshake(const std::string& text);
    bool write(lws* wsi);
    std::shared_ptr<Event> buildGlobalConfig();

    // "connection.connect_timeout": the start's wait, and each connection's time to become usable.
    int connectTimeoutSeconds();
    std::shared_ptr<StorageCapability> storage();
    int64_t nowMs();

    const std::shared_ptr<WsClientEngine> mEngine;

    std::mutex mMutex;
    std::condition_variable mCond;
    std::thread mWsThread;  // set and taken under mMutex
    std::atomic<bool> mWsLoop{false};
    std::atomic<bool> mHandshakeDone{false};
    std::atomic<bool> mCallbackLoop{false};
    // `reconnect` was asked since the last wait; ends the next back-off or notify wait. GUARDED_BY(mMutex)
    bool mReconnectRequested = false;
    lws* mClientWsi = nullptr;  // GUARDED_BY(mMutex)
    // The context of the current attempt, so other threads can wake its service wait. GUARDED_BY(mMutex)
    lws_context* mContext = nullptr;
    // Held from the connect of a secure attempt until its TLS handshake is over (TrustStore.h; released by
    // LwsClientCallback or a failed connect); connection thread only.
    std::unique_ptr<TrustStore::Handshake> mTlsHandshake;
    // The established connection uses the transport encryption (its handshake must finish).
    // GUARDED_BY(mMutex)
    bool mEstablishedEncrypted = false;
    std::deque<std::shared_ptr<WsData>> mSendQueue;  // GUARDED_BY(mMutex)
    // `open` waits for the first usable connection and tells the host itself. GUARDED_BY(mMutex)
    bool mOpenWaiting = false;
    // The current attempt's connection must be usable by then (ms); connection thread only.
    int64_t mHandshakeDeadlineMs = 0;

    // Written by `connect` before the thread starts and by the long-connection thread after.
    bool mConnectedOnce = false;
    bool mConnectSuccess = false;
    uint64_t mConnectCount = 0;
    bool mForceRefreshToken = false;

    // Configuration copied by the constructor.
    int mKeepAliveType = 0;

    // Long-connection thread only (and `connect` and the destructor after the thread was joined).
    PingInterval mPing;
    WssMode mWssMode;
    WsFrameAssembler mFragments;
    std::map<std::string, std::string> mHeaders;
    std::shared_ptr<LiteCryptInterceptor> mLiteCrypt;
    std::shared_ptr<HttpDns> mHttpDns;
    ConnectionTrack mTrack;
    // The library keeps a pointer to it for the attempt's connection.
    lws_retry_bo_t mIdlePolicy{};
};

}  // namespace yelm
