// Stand-ins for the parts an engine is made without (EngineComponents leaves a maker empty): a long
// connection that never connects and drops every frame, and tracking and tracing that record nothing.
// Test doubles derive from them to override only what a test watches.
#pragma once

#include <memory>
#include <string>

#include "yelm/core/ILongConnection.h"
#include "yelm/core/ITrackManager.h"

namespace yelm {

class NullLongConnection : public ILongConnection {
  public:
    bool open() override;
    void close() override {}
    void reconnect() override {}
    void disconnect() override {}
    bool isConnected() override { return false; }
    bool send(std::shared_ptr<WsData> /*data*/) override { return false; }
    void switchToWssMode() override {}
};

class NullTrackManager : public ITrackManager {
  public:
    std::shared_ptr<TrackInfo> getTrackInfo() override { return nullptr; }
    void trackEvent(const std::shared_ptr<Event>& /*event*/) override {}
    void trackEvent2(const std::shared_ptr<Event>& /*event*/) override {}
    void trackData() override {}
    void trackData2() override {}
    void trackInstruction0(const std::shared_ptr<Instruction>& /*instruction*/) override {}
    void trackI(const std::shared_ptr<Instruction>& /*instruction*/) override {}
    void trackTtsData(const std::string& /*requestId*/) override {}
    void trackTtsData2(const std::string& /*requestId*/) override {}
    bool trackAppData(const Json::Value& /*appData*/) override { return false; }
    void postLocalTrackInfo(const std::string& /*text*/) override {}
    void release() override {}
};

class NullTraceManager : public ITraceManager {
  public:
    void traceStart() override {}
    void traceRequestId(const std::string& /*id*/) override {}
    void traceResult(const std::string& /*name*/, const std::string& /*value*/) override {}
    void traceResult(const std::string& /*name*/, int /*value*/) override {}
    void traceTimeStamps(const std::string& /*name*/) override {}
    void traceTimeStamps2(const std::string& /*name*/, int64_t /*ms*/) override {}
    void finishTrace(Json::Value& /*out*/) override {}
};

}  // namespace yelm
