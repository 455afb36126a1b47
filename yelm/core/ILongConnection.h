// What the engine and its managers call on the long connection (WsClient). The engine owns exactly one; it is
// made with the engine and destroyed with it.
//
// Thread safety: every operation may be called from any engine or host thread, except that `open` and
// `switchToWssMode` are called only by the thread that runs `Engine::start` (with the engine's main mutex
// held), and `close` never on the long-connection thread itself (it joins that thread).
//
// Lock order: the engine's main mutex, or the event manager's mutex (held around `disconnect`), comes before
// the long connection's own mutex, which comes before the engine's capability mutex. `isConnected` is the
// read of the connection handle under the long connection's mutex.
//
// The thread the implementation starts must mark itself as an engine thread (`EngineThreadMark`, in
// EngineImpl.h), so that an engine whose last reference drops there is destroyed elsewhere.
#pragma once

#include <memory>

#include "yelm/core/WsData.h"

namespace yelm {

class ILongConnection {
  public:
    virtual ~ILongConnection() = default;

    // Starts the connection thread and waits, at most "connection.connect_timeout" seconds, for the first
    // usable connection (in plain-ws mode, its challenge handshake done). On failure it posts the provider's
    // last error, or 40010006 "sdk connect failed", to the instruction manager and answers false; the thread
    // keeps trying with the back-off until `close`.
    virtual bool open() = 0;
    // Stops the thread and drops every queued frame; returns after the thread has ended.
    virtual void close() = 0;
    // Ends the current connection (when there is one) and ends a back-off or notify wait at once.
    virtual void reconnect() = 0;
    // Drops the live connection without ending a wait (the keep-alive idle check).
    virtual void disconnect() = 0;
    // The connection handle is set (read under the long connection's mutex).
    virtual bool isConnected() = 0;
    // The connection carries events: connected and, in plain-ws mode, its challenge answered.
    virtual bool isUsable() { return isConnected(); }
    // Queues one frame for the wire behind the connection's own first frames; false (the frame dropped, with
    // a log line) when no usable connection takes it.
    virtual bool send(std::shared_ptr<WsData> data) = 0;
    // Uses the wss URL without transport encryption from the next attempt on, and remembers that for a while.
    virtual void switchToWssMode() = 0;
};

}  // namespace yelm
