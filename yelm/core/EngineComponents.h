// The parts an engine is assembled from that live outside the engine core: the long connection, the
// authentication providers, tracking and tracing, the speech front end, the network probes and the worker's
// network chores. `EngineComponents::defaults()` gives the production set; tests replace single entries with
// fakes. An empty entry means the part is not available: the engine then logs and does without it (no
// provider, no probes, no encoder, null tracking), never crashes.
//
// Every factory is called on the thread that makes the engine or runs `Engine::start`. The ones made with the
// engine run while it is half-made: they may keep the engine pointer and read its configuration, client
// information, authentication type and clock, but must not call its other operations. The ones made at the
// first start (provider, tracking capability) and the probes see a complete engine.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "yelm/core/Capability.h"
#include "yelm/core/Clock.h"
#include "yelm/core/IAuthProvider.h"
#include "yelm/core/ILongConnection.h"
#include "yelm/core/INetworkProbe.h"
#include "yelm/core/ITrackManager.h"
#include "yelm/core/SpeechSeams.h"

namespace yelm {

class EngineImpl;

// The outcome of one GET of the worker's key job.
struct HttpAnswer {
    bool ok = false;  // status 200
    int status = 0;   // the HTTP status, 40010006 when no answer came
    std::string body;
};

struct EngineComponents {
    // Time for every timed wait, deadline and time-out of the core.
    std::shared_ptr<Clock> clock;

    // Made with the engine, in its member order.
    std::function<std::unique_ptr<ILongConnection>(EngineImpl& engine)> makeLongConnection;
    std::function<std::unique_ptr<ITrackManager>(EngineImpl& engine)> makeTrackManager;
    std::function<std::unique_ptr<ITraceManager>(EngineImpl& engine)> makeTraceManager;
    // Made by the event manager's constructor, by configuration.
    std::function<std::shared_ptr<IVad>()> makeVad;
    std::function<std::shared_ptr<IAudioEncoder>(EngineImpl& engine)> makeAudioEncoder;

    // Made at the first start: the provider of an authentication type (null for a type without one), and the
    // engine's own tracking capability.
    std::function<std::shared_ptr<IAuthProvider>(EngineImpl& engine, int authType)> makeAuthProvider;
    std::function<std::shared_ptr<TrackCapability>(EngineImpl& engine)> makeTrackCapability;

    // One hijack probe to `url`, started at once (`Engine::networkDetect`).
    std::function<std::unique_ptr<INetworkProbe>(EngineImpl& engine, const std::string& url)>
        makeNetworkProbe;

    // The worker's chores, run on the worker thread. `httpDnsLookup` resolves the host of `url` and stores
    // the answer itself; `cloudControlCheck` runs one cloud-control poll; `httpGet` is one plain GET.
    std::function<bool(EngineImpl& engine, const std::string& url, std::string& ip)> httpDnsLookup;
    std::function<void(EngineImpl& engine)> cloudControlCheck;
    std::function<HttpAnswer(EngineImpl& engine, const std::string& url, int timeoutSeconds)> httpGet;

    // The production set (entries whose implementation is not part of this build are left empty).
    static EngineComponents defaults();
};

}  // namespace yelm
