// A one-shot probe of whether the path to the cloud passes WebSocket traffic unchanged: it connects to the
// hijack-detection endpoint with the deployment's fixed probe credentials, answers the server's CRC-checked
// challenge and waits for the server to confirm the answer.
//
// The probe runs from the constructor on. The engine polls `isFinished` (bounding its own wait: a URL that
// does not parse or a context that cannot be made never finishes) and reads the outcome; `release` asks the
// probe to stop.
//
// Threads: the listener operations run on the probe's WebSocket service thread; the getters, `release` and
// the destructor are for the engine's thread. The destructor joins the service thread, so it must not run
// inside a listener call.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "yelm/net/WebSocket.h"
#include "yelm/net/WebSocketListener.h"

namespace yelm {

class NetworkDetector : public WebSocketListener {
  public:
    // Length of the random text of the answer.
    static constexpr int kAckMessageLength = 118;
    static constexpr int kHeartbeatSeconds = 30;

    // The probe headers: Date (now), the five credentials of the deployment settings and "Heartbeat-Client".
    static std::map<std::string, std::string> probeHeaders();
    // The answer to a challenge: the members "type", "id", "msg", "crc32" in this order, compact.
    static std::string ackText(int64_t id, const std::string& msg, const std::string& crc32);

    explicit NetworkDetector(const std::string& url);
    ~NetworkDetector();
    NetworkDetector(const NetworkDetector&) = delete;
    NetworkDetector& operator=(const NetworkDetector&) = delete;

    // -1 before any answer, 101 after the upgrade, else the refusing HTTP status (0 without an HTTP answer).
    int32_t getResponseCode() const { return mResponseCode; }
    bool isFinished() const { return mFinished; }
    bool isSuccess() const { return mSuccess; }
    void release();

    void onMessage(std::shared_ptr<const std::string> message) override;
    void onBinary(std::shared_ptr<const std::vector<uint8_t>> message) override;
    void onConnected(std::shared_ptr<std::map<std::string, std::string>> headers) override;
    void onConnectFailed(int32_t status,
                         std::shared_ptr<std::map<std::string, std::string>> headers) override;
    void onClosed() override;

  private:
    void answerChallenge(const std::string& text);
    void readConfirmation(const std::string& text);

    std::atomic<bool> mAckSent{false};
    std::atomic<bool> mSuccess{false};
    std::atomic<bool> mFinished{false};
    std::atomic<int32_t> mResponseCode{-1};
    // Kept alive for the socket, which reads it during the upgrade.
    std::map<std::string, std::string> mHeaders;
    // Declared last: destroyed (and its thread joined) first, while everything it calls into still exists.
    std::shared_ptr<WebSocket> mSocket;
    // The same socket for the listener calls: `mSocket` is emptied before the socket's destructor joins the
    // thread that makes them. Set once, before the socket starts.
    WebSocket* mSocketForListener = nullptr;
};

}  // namespace yelm
