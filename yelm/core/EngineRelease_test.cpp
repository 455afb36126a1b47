// Release against a cloud whose services hang: each request an engine thread has in flight (cloud control,
// the transport-key service, a token endpoint, the tracking upload) ends with the release instead of
// holding it for its own time-out, and the host hears nothing from the engine's threads once it has begun.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "yelm/base/TimeUtils.h"
#include "yelm/core/EngineComponents.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/ITrackManager.h"
#include "yelm/core/TrackCapabilityImpl.h"
#include "yelm/core/TrackManager.h"
#include "yelm/core/Worker.h"
#include "yelm/net/AuthProviderFactory.h"
#include "yelm/net/FakeEngineServices.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/net/WsClientEngineImpl.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;

constexpr std::chrono::seconds kEventWait{20};

// The host's authorisation capability, counting the calls that come once the release has begun.
class WatchedAuth : public testing::FakeAuthCapability {
  public:
    std::string onGetAuthCode() override {
        late += releasing ? 1 : 0;
        return FakeAuthCapability::onGetAuthCode();
    }
    bool onGetToken(int authType, bool forceRefresh, std::string& out) override {
        late += releasing ? 1 : 0;
        return FakeAuthCapability::onGetToken(authType, forceRefresh, out);
    }
    std::atomic<bool> releasing{false};
    std::atomic<int> late{0};
};

TEST(EngineReleaseTest, HangingRequestsEndWithTheRelease) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* name;
        const char* path;
        std::function<void(testing::EngineBuilder&)> configure;
        std::function<void(EngineImpl&)> trigger;
    };
    const std::string keyUrl = "http://" + cloud->httpHost() + "/ws/session/rsa/public";
    const Case cases[] = {
        {"cloud control", "/yelm/v1.0/config",
         [](testing::EngineBuilder& b) {
             b.config->setBool(YelmConfig::Connection::ENABLE_CLOUD_CONTROL, true);
             b.config->setInt(YelmConfig::Worker::WAIT_INTERVAL, 1);  // polled after the first wait
         },
         [](EngineImpl&) {}},
        {"key service", "/ws/session/rsa/public", [](testing::EngineBuilder&) {},
         [&keyUrl](EngineImpl& engine) { engine.getWorker().addRefreshRsaKeyJob(keyUrl); }},
        {"token endpoint", "/oauth2/auth/token",
         [](testing::EngineBuilder& b) {
             b.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, true);
             b.components.makeAuthProvider = [](EngineImpl& engine, int type) {
                 return AuthProviderFactory::create(engine, type);
             };
         },
         [](EngineImpl& engine) { engine.getWorker().addRefreshTokenJob(); }},
        {"tracking upload", "/track/perf", [](testing::EngineBuilder&) {},
         [](EngineImpl& engine) { engine.getTrackManager().postLocalTrackInfo(R"({"data":[{"a":1}]})"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::LogWatch log;
        testing::EngineBuilder builder;
        builder.config->setString(YelmConfig::Auth::CLIENT_ID,
                                  cloud->info()["oauth"]["client_id"].asString());
        const EngineComponents real = EngineComponents::defaults();
        builder.components.httpGet = real.httpGet;
        builder.components.cloudControlCheck = real.cloudControlCheck;
        builder.components.makeTrackManager = [](EngineImpl& engine) -> std::unique_ptr<ITrackManager> {
            return std::make_unique<TrackManager>(&engine);
        };
        builder.components.makeTrackCapability = real.makeTrackCapability;
        c.configure(builder);
        auto auth = std::make_shared<WatchedAuth>();
        auth->authCode = "code-1";
        std::atomic<int> lateInstructions{0};
        builder.instructions->onProcess = [&](const std::shared_ptr<Instruction>&) {
            lateInstructions += auth->releasing ? 1 : 0;
        };
        ASSERT_TRUE(cloud->queueHttp(c.path, TestCloud::action("hang")));
        const int64_t since = cloud->lastSeq();

        std::shared_ptr<EngineImpl> engine = builder.make();
        engine->registerCapability(builder.instructions);
        engine->registerCapability(builder.errors);
        engine->registerCapability(builder.storage);
        engine->registerCapability(auth);
        builder.longConnection->state.update(
            [](testing::FakeLongConnection::State& s) { s.openConnects = true; });
        ASSERT_TRUE(engine->start());
        c.trigger(*engine);
        Json::Value match;
        match["type"] = "http";
        match["path"] = c.path;
        ASSERT_FALSE(cloud->waitFor(match, since, kEventWait).isNull());

        auth->releasing = true;
        const int64_t begin = TimeUtils::currentTimeMillis();
        engine->release();
        const int64_t elapsed = TimeUtils::currentTimeMillis() - begin;
        std::printf("release with %s hanging: %lld ms\n", c.name, static_cast<long long>(elapsed));
        // Each of these requests has a time-out of 10 s or more.
        EXPECT_LT(elapsed, 5000);
        EXPECT_TRUE(log.contains("start: cancelled"));
        EXPECT_FALSE(log.contains("start: timeout"));
        EXPECT_EQ(auth->late.load(), 0);
        EXPECT_EQ(lateInstructions.load(), 0);
    }
}

// The worker is held in a chore no cancel reaches; the long connection and the instruction manager are
// already stopped, so a push the cloud sends meanwhile is neither dispatched to the host nor acknowledged.
TEST(EngineReleaseTest, APushWhileTheWorkerHoldsTheReleaseIsNotProcessed) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    testing::LogWatch log;
    testing::EngineBuilder builder;
    builder.config->setString(YelmConfig::Auth::CLIENT_ID, "client-1");
    builder.config->setBool(YelmConfig::Connection::ENABLE_HTTP_DNS, false);
    builder.components.makeLongConnection = makeWsClient;
    builder.provider->state.update([](testing::FakeAuthProvider::State& s) {
        s.header = "DO-TOKEN-V1 app_id:client-1,scope_data:e30,access_token:test-token";
    });
    auto worker = std::make_shared<testing::Gate>();
    builder.components.httpGet = [worker](EngineImpl&, const std::string&, int) {
        worker->pass();
        return HttpAnswer();
    };
    std::atomic<bool> releasing{false};
    std::atomic<int> late{0};
    builder.instructions->onProcess = [&](const std::shared_ptr<Instruction>&) { late += releasing ? 1 : 0; };
    std::shared_ptr<EngineImpl> engine = builder.started();
    ASSERT_TRUE(engine->isAvailable());
    engine->getWorker().addRefreshRsaKeyJob("http://keys.test/ws/session/rsa/public");
    ASSERT_TRUE(worker->awaitReached());

    releasing = true;
    std::thread release([&] { engine->release(); });
    // The long connection, then the instruction manager, are released while the worker is still held.
    EXPECT_TRUE(log.awaitLine("release done", 2));
    EXPECT_FALSE(engine->getLongConnection().isConnected());
    const int64_t since = cloud->lastSeq();
    cloud->sendText(
        R"({"header":{"dialog_id":"d1","id":"late-1","name":"Push","namespace":"General"},"payload":{"instructions":[]}})");
    worker->open();
    release.join();
    // Every engine thread is joined: a dispatch or an acknowledgement would have happened by now.
    EXPECT_EQ(late.load(), 0);
    for (const Json::Value& frame : cloud->events(since, {"frame"})) {
        EXPECT_NE(frame["dir"].asString(), "in") << "the engine sent " << frame["name"].asString();
    }
}

}  // namespace
}  // namespace yelm
