// The one interface the host sees of the cloud engine.
//
// The host's calling order: `Engine::create`, optionally `setLoggerHooker`, `registerCapability` for each of
// its capabilities, `start`; later `getAuthorization`, `restart`, `release`. A released engine is not
// started again: the host makes a new one.
//
// Thread safety: every operation may be called from any host thread. `start`, `release` and the posting
// operations are serialised by the engine's main mutex; `start` holds it for the whole network probe and
// connect wait (up to 15 s per probe plus "connection.connect_timeout"). The authorisation and trace
// operations take no engine lock.
//
// Ownership: an engine lives only in the shared pointer `create` returns. When its last reference drops on
// one of the engine's own threads (inside a capability call), the destruction is handed to a thread of its
// own, so no engine thread ever joins itself.
//
// The order of the virtual operations is part of the host contract. Do not reorder.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/base/Logger.h"
#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"

namespace yelm {

class Event;
namespace Settings {
struct ClientInfo;
}

class Engine {
  public:
    // Makes and checks an engine: its worker, event and instruction managers (and tracking, with
    // "track.enable") run from here on. Raises std::invalid_argument for a protocol version below the
    // lowest accepted, for client information without "device_id" ("KEY_CLIENT_DEVICE_ID is not set!!!") and
    // for the unsupported codec "BV32_FLOAT" ("CODEC_BV32_FLOAT is not supported!!!"); the threads already
    // started are stopped and joined before it leaves. Also refuses a null configuration or client
    // information the same way.
    static std::shared_ptr<Engine> create(std::shared_ptr<YelmConfig> config,
                                          std::shared_ptr<Settings::ClientInfo> clientInfo, int authType);

    // Keeps the capability under its `getName`; the first registration of a name wins. Answers true, also
    // when the name was taken (a null pointer is refused with false).
    virtual bool registerCapability(std::shared_ptr<Capability> /*capability*/) { return false; }
    // Queues an event with an id for the cloud; false when the engine is not started or the event cannot be
    // rendered. A disconnected engine is asked to reconnect and still queues it.
    virtual bool postEvent(const std::shared_ptr<Event>& /*event*/) { return false; }
    // Queues at most 16000 bytes of audio to be encoded as configured.
    virtual bool postData(const uint8_t* /*data*/, uint32_t /*length*/) { return false; }
    // Queues audio to be sent as it is, of any length.
    virtual bool postRawData(const uint8_t* /*data*/, uint32_t /*length*/) { return true; }
    virtual bool trackAppData(const Json::Value& /*appData*/) { return false; }
    // A new message id: 32 lower-case hexadecimal digits.
    virtual std::string genUUID() { return std::string(32, '0'); }
    // Cancels the current dialogue: drops queued items, sends cancels for open recognitions and clears the
    // response watches.
    virtual void interrupt() {}
    // Stops every engine thread (joining all but the caller's own); a second call does nothing.
    virtual void release() {}
    // Connects; true when the first connection (and its handshake) came up in time.
    virtual bool start() { return false; }
    // Makes a started engine's long connection reconnect at once.
    virtual bool restart() { return false; }
    // The current "Authorization" header value; empty before the first start.
    virtual std::string getAuthorization() { return std::string(); }
    // The same after a forced token refresh.
    virtual std::string requestAuthorization() { return std::string(); }
    // Expiry of the current token, milliseconds since the Unix epoch; 0 when unknown.
    virtual int64_t getExpireAt() { return 0; }
    // Stores tokens the host obtained itself, for the provider to use.
    virtual bool setAuthorizationTokens(const std::string& /*accessToken*/,
                                        const std::string& /*refreshToken*/, int /*expiresIn*/) {
        return false;
    }
    // Runs the two hijack probes (wss, then plain ws); true when both finished with an answer.
    virtual bool networkDetect() { return false; }
    // Replaces the process-wide log sink.
    virtual void setLoggerHooker(std::shared_ptr<LoggerHooker> /*hooker*/) {}

    virtual void traceStart() = 0;
    virtual void traceTimeStamps2(const std::string& key, int64_t ms) = 0;
    virtual void traceTimeStamps(const std::string& key) = 0;
    virtual void traceResult(const std::string& key, const std::string& value) = 0;
    virtual void traceResult(const std::string& key, int value) = 0;
    virtual void traceRequestId(const std::string& id) = 0;
    virtual void finishTrace() = 0;

  protected:
    Engine();
    // Not virtual: the shared pointer of `create` destroys the implementation.
    ~Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
};

}  // namespace yelm
