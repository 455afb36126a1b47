#include "yelm/core/EngineComponents.h"

#include <utility>

#include "yelm/audio/AudioEncoder.h"
#include "yelm/audio/Vad.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/TraceManager.h"
#include "yelm/core/TrackCapabilityImpl.h"
#include "yelm/core/TrackManager.h"
#include "yelm/core/Worker.h"
#include "yelm/net/AuthProviderFactory.h"
#include "yelm/net/CloudControl.h"
#include "yelm/net/EngineServices.h"
#include "yelm/net/Http.h"
#include "yelm/net/HttpDns.h"
#include "yelm/net/NetworkDetector.h"
#include "yelm/net/WsClientEngineImpl.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace yelm {
namespace {

// The speech front end's detector behind the event manager's seam.
class LocalVad final : public IVad {
  public:
    bool init(int trailingSilenceMs, int minSpeechMs, float energyThreshold) override {
        return mVad.init(trailingSilenceMs, minSpeechMs, energyThreshold);
    }
    bool isSpeak(const uint8_t* data, int length) override { return mVad.isSpeak(data, length); }
    void release() override { mVad.release(); }

  private:
    Vad mVad;
};

// The speech front end's Opus encoder behind the event manager's seam.
class UploadEncoder final : public IAudioEncoder {
  public:
    explicit UploadEncoder(std::shared_ptr<YelmConfig> config) : mEncoder(std::move(config)) {}
    int init() override { return mEncoder.init() ? 0 : -1; }
    int encode(const std::shared_ptr<std::vector<uint8_t>>& data, bool last) override {
        return mEncoder.encode(data, last);
    }
    std::shared_ptr<std::vector<uint8_t>> getOutput() override { return mEncoder.getOutput(); }

  private:
    AudioEncoder mEncoder;
};

class NetworkProbe final : public INetworkProbe {
  public:
    explicit NetworkProbe(const std::string& url) : mDetector(url) {}
    int getResponseCode() override { return mDetector.getResponseCode(); }
    bool isFinished() override { return mDetector.isFinished(); }
    bool isSuccess() override { return mDetector.isSuccess(); }
    void release() override { mDetector.release(); }

  private:
    NetworkDetector mDetector;
};

}  // namespace

EngineServices makeEngineServices(EngineImpl& engine) {
    EngineServices services;
    services.config = engine.getConfig();
    EngineImpl* owner = &engine;
    services.getCapability = [owner](const std::string& name) {
        std::shared_ptr<Capability> found;
        owner->getCapability(name, found);
        return found;
    };
    services.authType = engine.getAuthType();
    services.deviceId = engine.getDeviceId();
    const std::shared_ptr<Settings::ClientInfo>& clientInfo = engine.getClientInfo();
    if (clientInfo && clientInfo->zubo_did.hasValue()) {
        services.zuboDid = clientInfo->zubo_did.value();
    }
    services.addHttpDnsJob = [owner](const std::string& url) { owner->getWorker().addHttpDnsJob(url); };
    services.addRefreshTokenJob = [owner] { owner->getWorker().addRefreshTokenJob(); };
    std::shared_ptr<Clock> clock = engine.getClockPtr();
    services.clockMillis = [clock]() { return clock->nowMs(); };
    services.httpCancel = engine.getHttpCancel();
    services.getAuthorization = [owner]() { return owner->getAuthorization(); };
    services.addRefreshRsaKeyJob = [owner](const std::string& url) {
        owner->getWorker().addRefreshRsaKeyJob(url);
    };
    return services;
}

EngineComponents EngineComponents::defaults() {
    EngineComponents parts;
    parts.clock = Clock::system();

    parts.makeLongConnection = [](EngineImpl& engine) { return makeWsClient(engine); };
    parts.makeTrackManager = [](EngineImpl& engine) -> std::unique_ptr<ITrackManager> {
        return std::make_unique<TrackManager>(&engine);
    };
    parts.makeTraceManager = [](EngineImpl& engine) -> std::unique_ptr<ITraceManager> {
        return std::make_unique<TraceManager>(engine.getClockPtr());
    };
    parts.makeAudioEncoder = [](EngineImpl& engine) -> std::shared_ptr<IAudioEncoder> {
        return std::make_shared<UploadEncoder>(engine.getConfig());
    };
    parts.makeAuthProvider = [](EngineImpl& engine, int authType) {
        return AuthProviderFactory::create(engine, authType);
    };
    parts.makeTrackCapability = [](EngineImpl& engine) -> std::shared_ptr<TrackCapability> {
        return std::make_shared<TrackCapabilityImpl>(&engine);
    };
    parts.makeVad = []() -> std::shared_ptr<IVad> { return std::make_shared<LocalVad>(); };
    parts.makeNetworkProbe = [](EngineImpl& /*engine*/,
                                const std::string& url) -> std::unique_ptr<INetworkProbe> {
        return std::make_unique<NetworkProbe>(url);
    };
    parts.httpDnsLookup = [](EngineImpl& engine, const std::string& url, std::string& ip) {
        HttpDns dns(makeEngineServices(engine), url);
        return dns.getOnlineIp(ip);
    };
    parts.cloudControlCheck = [](EngineImpl& engine) {
        CloudControl control(makeEngineServices(engine));
        control.checkConfig();
    };
    parts.httpGet = [](EngineImpl& engine, const std::string& url, int timeoutSeconds) {
        Http http(HttpInterceptorFactory(), url, Http::METHOD_GET, timeoutSeconds, nullptr, nullptr, false);
        http.setCancel(engine.getHttpCancel());
        HttpAnswer answer;
        answer.ok = http.start();
        answer.status = http.getResponseCode();
        answer.body = http.getResponse();
        return answer;
    };
    return parts;
}

}  // namespace yelm
