// A small WebSocket client, separate from the long connection: one connection to a ws or wss URL with the
// caller's upgrade headers, its own service thread, queued sends, reassembly of fragmented messages, and
// every event reported to one listener. It never reconnects: a new attempt takes a new object.
//
// A received message may be at most WsFrameAssembler::kMaxMessageBytes long: a longer one ends the
// connection (the listener hears onClosed), and header values that could end a header line (CR, LF, NUL)
// refuse the attempt before anything is sent.
//
// Secure URLs trust the engine's trust store only and are verified in full (chain, host name, validity). A
// silent peer is dropped after 30 s without a PONG answer plus 3 s; a peer that never completes the upgrade
// is dropped after 3 s.
//
// Threads: `connect` starts the service thread, which runs every library callback and so every listener call.
// `sendText`, `sendBinary` and `close` may be called from any thread, the listener's calls included. The
// destructor stops and joins the service thread; it must not run on that thread (that is, not inside a
// listener call).
//
// Ownership: the listener and the header map are not owned; both must outlive the object.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "yelm/core/WsData.h"
#include "yelm/net/TrustStore.h"
#include "yelm/net/WebSocketListener.h"
#include "yelm/net/WsFrameAssembler.h"

struct lws;
struct lws_context;

namespace yelm {

class LwsClientCallback;

class WebSocket {
  public:
    // Library service passes end at least this often, so a cleared running flag is seen within one slice.
    static constexpr int kServiceSliceMs = 1000;
    // Connection phases (TCP, TLS, upgrade) each get this long.
    static constexpr int kConnectPhaseTimeoutSeconds = 3;
    // After this long without a PONG the library sends a PING; without an answer it hangs up after the phase
    // time-out more.
    static constexpr int kPingIntervalSeconds = 30;

    WebSocket(WebSocketListener* listener, std::string url,
              const std::map<std::string, std::string>* headers);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts the service thread, which connects. Once per object.
    void connect();
    // Queues one message and wakes the service thread when connected; messages go out in queue order.
    void sendText(const std::string& text);
    void sendBinary(const std::vector<uint8_t>& bytes);
    // Asks the service loop to end (within one slice); the connection closes when the loop has ended.
    void close();

  private:
    // Hands the library's callbacks to onCallback and ends the TLS handshake hold.
    friend class LwsClientCallback;

    void enqueue(std::shared_ptr<WsData> item);
    void wsLoop();
    lws_context* initWsContext();
    int onCallback(lws* wsi, int reason, void* in, size_t len);
    int appendHandshakeHeaders(void* in, size_t len);
    void onConnectionError(lws* wsi, void* in);
    // False when the message went past the size cap: the connection is then closed.
    bool readPartial(lws* wsi, const void* data, size_t len);
    bool readFinal(lws* wsi, const void* data, size_t len);
    bool write(lws* wsi);
    static void copyResponseHeader(lws* wsi, int header, std::map<std::string, std::string>& map);

    std::mutex mMutex;
    std::deque<std::shared_ptr<WsData>> mSendQueue;  // GUARDED_BY(mMutex)
    std::string mUrl;
    std::atomic<bool> mRunning{true};
    // The pieces of the message being received, within the long connection's size cap; service thread only.
    WsFrameAssembler mAssembler{"WebSocket"};
    lws* mClientWsi = nullptr;  // GUARDED_BY(mMutex)
    // The service thread's context, published so other threads can wake it; GUARDED_BY(mMutex).
    lws_context* mContext = nullptr;
    // Held from the connect of a secure attempt until its TLS handshake is over (TrustStore.h; released by
    // LwsClientCallback or a failed connect); service thread only.
    std::unique_ptr<TrustStore::Handshake> mTlsHandshake;
    std::thread mThread;
    const std::map<std::string, std::string>* mHeaders;
    WebSocketListener* mListener;
    // "www-authenticate:" of the upgrade answer, kept from before establishment; service thread only.
    std::map<std::string, std::string> mResponseHeaders;
    // The attempt's outcome (established or failed) has reached the listener; service thread only.
    bool mOutcomeReported = false;
};

}  // namespace yelm
