// What the long connection uses of its engine: configuration, time, capabilities, the authentication
// provider, message ids and client information, the two queues it feeds, tracking, and the services its
// transport encryption and HTTP-DNS are made with (EngineServices.h). The engine's implementation
// (WsClientEngineImpl) forwards to EngineImpl; the long connection's tests give FakeWsClientEngine
// (WsClient_test.cpp).
//
// Thread safety: every operation may be called from the long-connection thread and from the threads that
// call the long connection's public operations, at the same time. `capability` takes the engine's capability
// mutex, the innermost lock: it may be called with the long connection's mutex held.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"
#include "yelm/core/Clock.h"
#include "yelm/core/IAuthProvider.h"
#include "yelm/core/ITrackManager.h"
#include "yelm/core/WsData.h"
#include "yelm/core/YelmError.h"
#include "yelm/net/EngineServices.h"

namespace yelm {

namespace Settings {
struct ClientInfo;
}

class WsClientEngine {
  public:
    virtual ~WsClientEngine() = default;

    virtual std::shared_ptr<YelmConfig> config() = 0;
    virtual Clock& clock() = 0;
    // The capability registered under `name`, or null.
    virtual std::shared_ptr<Capability> capability(const std::string& name) = 0;
    // Null until the engine's first start made one.
    virtual std::shared_ptr<IAuthProvider> authProvider() = 0;
    // A new message id: 32 lower-case hexadecimal digits.
    virtual std::string genUUID() = 0;
    virtual std::shared_ptr<Settings::ClientInfo> clientInfo() = 0;
    // The engine's version as a number (2000063 for "2.0.63"), and the texts of its version log line.
    virtual int32_t versionCode() = 0;
    virtual std::string versionLine() = 0;

    // The instruction manager's queue: received frames and errors for the host.
    virtual void postInstruction(const std::shared_ptr<WsData>& data) = 0;
    virtual void postError(const std::shared_ptr<YelmError>& error) = 0;
    // The event manager: a reconnection drops the audio of an unfinished recognition; the request id that
    // received synthesis audio belongs to.
    virtual void removeUnfinishedAsr() = 0;
    virtual std::string getSpeechEventId() = 0;
    // The connection has just become usable (it carries events now); called on the long-connection thread
    // with no lock of the long connection held.
    virtual void onConnectionUsable() {}
    // Null when the engine tracks nothing.
    virtual ITrackManager* trackManager() = 0;

    // What HTTP-DNS and the transport encryption of one attempt are made with.
    virtual EngineServices services() = 0;

    // Runs the long-connection thread's body, marked as one of the engine's threads.
    virtual void runAsEngineThread(const std::function<void()>& body) = 0;

    template <class T>
    std::shared_ptr<T> find() {
        return std::dynamic_pointer_cast<T>(capability(T::NAME));
    }
};

}  // namespace yelm
