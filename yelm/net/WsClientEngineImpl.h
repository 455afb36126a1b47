// The long connection's view of the real engine, and the factory the engine makes its long connection with.
//
// Lifetime: the engine owns the long connection, so the reference outlives every call made through it.
#pragma once

#include <memory>

#include "yelm/core/ILongConnection.h"
#include "yelm/net/WsClientEngine.h"

namespace yelm {

class EngineImpl;

class WsClientEngineImpl : public WsClientEngine {
  public:
    explicit WsClientEngineImpl(EngineImpl& engine) : mEngine(engine) {}

    std::shared_ptr<YelmConfig> config() override;
    Clock& clock() override;
    std::shared_ptr<Capability> capability(const std::string& name) override;
    std::shared_ptr<IAuthProvider> authProvider() override;
    std::string genUUID() override;
    std::shared_ptr<Settings::ClientInfo> clientInfo() override;
    int32_t versionCode() override;
    std::string versionLine() override;
    void postInstruction(const std::shared_ptr<WsData>& data) override;
    void postError(const std::shared_ptr<YelmError>& error) override;
    void removeUnfinishedAsr() override;
    std::string getSpeechEventId() override;
    void onConnectionUsable() override;
    ITrackManager* trackManager() override;
    EngineServices services() override;
    void runAsEngineThread(const std::function<void()>& body) override;

  private:
    EngineImpl& mEngine;
};

// EngineComponents::makeLongConnection of the production engine: a WsClient over the engine.
std::unique_ptr<ILongConnection> makeWsClient(EngineImpl& engine);

}  // namespace yelm
