/*
 * Answers the long connection's requests by passing them to one EngineImpl or its managers, with
 * no state and no lock of its own. Received frames and errors go to the instruction manager's
 * queue, while the event manager handles the recognition and synthesis bookkeeping. makeWsClient
 * joins both sides: it wraps the engine in this adapter and gives the adapter to a new WsClient.
 */
#include "yelm/net/WsClientEngineImpl.h"

#include "yelm/core/EngineImpl.h"
#include "yelm/core/EventManager.h"
#include "yelm/core/InstructionManager.h"
#include "yelm/net/EngineServices.h"
#include "yelm/net/WsClient.h"

namespace yelm {

std::shared_ptr<YelmConfig> WsClientEngineImpl::config() {
    return mEngine.getConfig();
}

Clock& WsClientEngineImpl::clock() {
    return mEngine.getClock();
}

// The lookup fills `found`, which starts as null; its outcome reaches the caller only through that
// pointer.
std::shared_ptr<Capability> WsClientEngineImpl::capability(const std::string& name) {
    std::shared_ptr<Capability> found;
    mEngine.getCapability(name, found);
    return found;
}

std::shared_ptr<IAuthProvider> WsClientEngineImpl::authProvider() {
    return mEngine.getAuthProvider();
}

std::string WsClientEngineImpl::genUUID() {
    return mEngine.genUUID();
}

std::shared_ptr<Settings::ClientInfo> WsClientEngineImpl::clientInfo() {
    return mEngine.getClientInfo();
}

int32_t WsClientEngineImpl::versionCode() {
    return EngineImpl::getVersionCode(EngineImpl::ENGINE_VERSION);
}

std::string WsClientEngineImpl::versionLine() {
    return std::string("Engine version=") + EngineImpl::ENGINE_VERSION +
           ", commit=" + EngineImpl::buildCommit() + ", spec version=" + EngineImpl::SPEC_VERSION;
}

void WsClientEngineImpl::postInstruction(const std::shared_ptr<WsData>& data) {
    mEngine.getInstructionManager().post(data);
}

void WsClientEngineImpl::postError(const std::shared_ptr<YelmError>& error) {
    mEngine.getInstructionManager().post(error);
}

void WsClientEngineImpl::removeUnfinishedAsr() {
    mEngine.getEventManager().removeUnfinishedAsr();
}

std::string WsClientEngineImpl::getSpeechEventId() {
    return mEngine.getEventManager().getSpeechEventId();
}

void WsClientEngineImpl::onConnectionUsable() {
    mEngine.onConnectionUsable();
}

// This is the address of a reference, so callers get a non-null manager here although the
// interface permits null.
ITrackManager* WsClientEngineImpl::trackManager() {
    return &mEngine.getTrackManager();
}

EngineServices WsClientEngineImpl::services() {
    return makeEngineServices(mEngine);
}

// The mark is a local object, so it covers exactly the run of `body` and is also undone if `body`
// throws.
void WsClientEngineImpl::runAsEngineThread(const std::function<void()>& body) {
    EngineThreadMark mark(&mEngine);
    body();
}

// The client shares ownership of the adapter, but the adapter holds the engine by plain reference,
// so the engine must outlive the returned connection.
std::unique_ptr<ILongConnection> makeWsClient(EngineImpl& engine) {
    return std::make_unique<WsClient>(std::make_shared<WsClientEngineImpl>(engine));
}

}  // namespace yelm
