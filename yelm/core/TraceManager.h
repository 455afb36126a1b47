// The host's trace of one request of its own: between `traceStart` and `finishTrace` the host names the
// request's event id and adds named results and time stamps; the finished document is application data for
// the tracking manager, which merges it into the record of that event:
//   {"eventId": text, "result": {name: text or integer}, "timestamps": {name: milliseconds}}
//
// One trace at a time: a second start discards what the first one held. Outside a trace every writer is
// refused with a log line.
//
// Thread safety: every operation takes the one mutex for its whole run, so each is atomic.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "yelm/core/Clock.h"
#include "yelm/core/ITrackManager.h"

namespace yelm {

class TraceManager : public ITraceManager {
  public:
    // `clock` gives the time of `traceTimeStamps`.
    explicit TraceManager(std::shared_ptr<Clock> clock = Clock::system());

    void traceStart() override;
    void traceRequestId(const std::string& id) override;
    void traceResult(const std::string& name, const std::string& value) override;
    void traceResult(const std::string& name, int value) override;
    void traceTimeStamps(const std::string& name) override;
    void traceTimeStamps2(const std::string& name, int64_t ms) override;
    void finishTrace(Json::Value& out) override;

  private:
    void setResult(const std::string& name, const Json::Value& value);  // mMutex held
    void setTimestamp(const std::string& name, int64_t ms);             // mMutex held

    const std::shared_ptr<Clock> mClock;
    std::mutex mMutex;
    bool mStarted = false;  // GUARDED_BY(mMutex)
    Json::Value mDocument;  // GUARDED_BY(mMutex)
};

}  // namespace yelm
