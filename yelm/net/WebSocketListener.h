// What a `WebSocket` reports. Every operation is called on the socket's service thread.
//
// `onConnected` and `onClosed` run while the socket holds its mutex: they must not call `WebSocket::sendText`
// or `WebSocket::sendBinary` (that would wait on the same mutex). `WebSocket::close` is fine from anywhere.
// The order of the operations is fixed; the listener is never deleted through this interface.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace yelm {

class WebSocketListener {
  public:
    // A complete text message.
    virtual void onMessage(std::shared_ptr<const std::string> message) = 0;
    // A complete binary message.
    virtual void onBinary(std::shared_ptr<const std::vector<uint8_t>> message) = 0;
    // The upgrade succeeded. The map holds at most "www-authenticate:" (the response header, when sent).
    virtual void onConnected(std::shared_ptr<std::map<std::string, std::string>> headers) = 0;
    // The attempt failed: the HTTP status of the refused upgrade, or 0 without an HTTP answer; the map as for
    // `onConnected`.
    virtual void onConnectFailed(int32_t status,
                                 std::shared_ptr<std::map<std::string, std::string>> headers) = 0;
    // An established connection has closed.
    virtual void onClosed() = 0;

  protected:
    ~WebSocketListener() = default;
};

}  // namespace yelm
