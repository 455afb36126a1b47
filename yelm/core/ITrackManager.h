// What the engine, its managers and the long connection report to usage tracking (the tracking manager).
// The engine owns exactly one, made with the engine; with "track.enable" false every report is ignored.
//
// Thread safety: every operation may be called from any engine or host thread; each returns at once (the
// records are collected and uploaded on the tracking manager's own thread).
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

namespace yelm {

class Event;
class Instruction;
class TrackInfo;

class ITrackManager {
  public:
    virtual ~ITrackManager() = default;

    // The record set of the connection attempts (the long connection's records).
    virtual std::shared_ptr<TrackInfo> getTrackInfo() = 0;
    // An event accepted by `Engine::postEvent`; `trackEvent2` once its text frame was written.
    virtual void trackEvent(const std::shared_ptr<Event>& event) = 0;
    virtual void trackEvent2(const std::shared_ptr<Event>& event) = 0;
    // An audio buffer accepted by `Engine::postData` or `Engine::postRawData`; `trackData2` once a binary
    // frame was written.
    virtual void trackData() = 0;
    virtual void trackData2() = 0;
    // An instruction received (or made by the local voice detector); `trackI` for one the instruction
    // manager dispatches or refuses.
    virtual void trackInstruction0(const std::shared_ptr<Instruction>& instruction) = 0;
    virtual void trackI(const std::shared_ptr<Instruction>& instruction) = 0;
    // Synthesised audio of a request arrived (`trackTtsData`) and was handed to the host (`trackTtsData2`).
    virtual void trackTtsData(const std::string& requestId) = 0;
    virtual void trackTtsData2(const std::string& requestId) = 0;
    // The host's application data; false when tracking is off.
    virtual bool trackAppData(const Json::Value& appData) = 0;
    // One stored upload document replayed from the tracking capability's local cache.
    virtual void postLocalTrackInfo(const std::string& text) = 0;
    // Stops the tracking thread (joins it unless called on it). Further reports are ignored.
    virtual void release() = 0;
};

// The host's trace of one request of its own, merged into the tracking record of its event.
//
// Thread safety: every operation is atomic; there is one trace at a time.
class ITraceManager {
  public:
    virtual ~ITraceManager() = default;

    virtual void traceStart() = 0;
    virtual void traceRequestId(const std::string& id) = 0;
    virtual void traceResult(const std::string& name, const std::string& value) = 0;
    virtual void traceResult(const std::string& name, int value) = 0;
    virtual void traceTimeStamps(const std::string& name) = 0;
    virtual void traceTimeStamps2(const std::string& name, int64_t ms) = 0;
    // Hands the trace document out into `out` and ends the trace; without a started trace `out` stays as it
    // was.
    virtual void finishTrace(Json::Value& out) = 0;
};

}  // namespace yelm
