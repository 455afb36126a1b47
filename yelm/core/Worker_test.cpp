#include "yelm/core/Worker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/ManualClock.h"
#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

using testing::EngineBuilder;
using testing::FakeAuthProvider;
using testing::Gate;
using testing::ManualClock;
using testing::TestLogCapture;
using testing::Watched;

constexpr int64_t kDefaultWaitMs = 15000;
constexpr const char kKeyUrl[] = "http://keys.test/ws/session/rsa/public";

// A worker inside an engine over fakes, with a clock that moves only when the test says so.
class WorkerTest : public ::testing::Test {
  protected:
    WorkerTest() {
        builder.clock = clock;
        builder.components.httpDnsLookup = [this](EngineImpl&, const std::string& url, std::string& ip) {
            lookups.update([&](std::vector<std::string>& v) { v.push_back(url); });
            ip = "10.0.0.1";
            return true;
        };
        builder.components.httpGet = [this](EngineImpl&, const std::string& url, int timeoutSeconds) {
            getTimeout = timeoutSeconds;
            gets.update([&](std::vector<std::string>& v) { v.push_back(url); });
            if (keyGate) {
                keyGate->pass();
            }
            return keyAnswer;
        };
        builder.components.cloudControlCheck = [this](EngineImpl&) {
            cloudChecks.update([](int& n) { ++n; });
        };
    }

    // Runs an HTTP-DNS job and waits for it: every job queued before it has then run.
    void drain(const std::string& marker) {
        engine->getWorker().addHttpDnsJob(marker);
        ASSERT_TRUE(lookups.waitFor(
            [&](const std::vector<std::string>& v) { return !v.empty() && v.back() == marker; }));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    EngineBuilder builder;
    Watched<std::vector<std::string>> lookups;
    Watched<std::vector<std::string>> gets;
    Watched<int> cloudChecks;
    HttpAnswer keyAnswer;
    int getTimeout = 0;
    std::shared_ptr<Gate> keyGate;
    std::shared_ptr<EngineImpl> engine;
};

TEST_F(WorkerTest, AJobOfAKindAlreadyWaitingIsDropped) {
    TestLogCapture logs;
    keyGate = std::make_shared<Gate>();
    engine = builder.make();
    engine->getWorker().addRefreshRsaKeyJob(kKeyUrl);
    ASSERT_TRUE(keyGate->awaitReached());  // the worker is busy

    engine->getWorker().addHttpDnsJob("ws://first.test/");
    engine->getWorker().addHttpDnsJob("ws://second.test/");
    engine->getWorker().addRefreshRsaKeyJob(kKeyUrl);
    EXPECT_TRUE(logs.contains("checkJobExistance: job 0 already existed"));
    keyGate->open();

    // The queued look-up and key job end the wait at once: no time has to pass.
    ASSERT_TRUE(lookups.waitFor([](const std::vector<std::string>& v) { return !v.empty(); }));
    ASSERT_TRUE(gets.waitFor([](const std::vector<std::string>& v) { return v.size() == 2; }));
    drain("ws://marker.test/");
    EXPECT_EQ(lookups.get(), (std::vector<std::string>{"ws://first.test/", "ws://marker.test/"}));
}

TEST_F(WorkerTest, TokenRefreshJobsOnlyForOAuthTypes) {
    for (int type : {2, 3, 5, 6}) {
        SCOPED_TRACE(type);
        EngineBuilder other;
        other.clock = clock;
        other.authType = type;
        other.components.httpDnsLookup = builder.components.httpDnsLookup;
        engine = other.started();
        engine->getWorker().addRefreshTokenJob();
        drain(std::string("ws://type") + std::to_string(type) + ".test/");
        EXPECT_EQ(other.provider->state.get().forcedFetches, 0);
        engine.reset();
    }

    TestLogCapture logs;
    engine = builder.started();
    // A refresh that is not yet due is skipped.
    builder.provider->state.update([this](FakeAuthProvider::State& s) {
        s.expireAt = clock->nowMs() / 1000 + 7200;
        s.refreshAt = clock->nowMs() / 1000 + 3600;
    });
    engine->getWorker().addRefreshTokenJob();
    drain("ws://a.test/");
    EXPECT_EQ(builder.provider->state.get().forcedFetches, 0);
    EXPECT_TRUE(logs.contains("excuteRefreshTokenJob: duplicate job, ingore"));

    builder.provider->state.update([](FakeAuthProvider::State& s) { s.refreshAt = 0; });
    engine->getWorker().addRefreshTokenJob();
    drain("ws://b.test/");
    EXPECT_EQ(builder.provider->state.get().forcedFetches, 1);
    EXPECT_TRUE(logs.contains("excuteRefreshTokenJob: success!"));
}

TEST_F(WorkerTest, EveryCycleEndsWithOneWaitOfTheInterval) {
    builder.config->setBool(YelmConfig::Connection::ENABLE_CLOUD_CONTROL, true);
    engine = builder.make();
    ASSERT_TRUE(clock->awaitPendingWait(kDefaultWaitMs));
    EXPECT_EQ(cloudChecks.get(), 0);
    for (int cycle = 1; cycle <= 2; ++cycle) {
        clock->advance(kDefaultWaitMs);
        ASSERT_TRUE(cloudChecks.waitFor([cycle](int n) { return n == cycle; }));
        ASSERT_TRUE(clock->awaitPendingWait(kDefaultWaitMs));
    }
    // A job ends the wait early; the poll still follows the wait.
    engine->getWorker().addHttpDnsJob("ws://early.test/");
    ASSERT_TRUE(cloudChecks.waitFor([](int n) { return n == 3; }));
    ASSERT_TRUE(lookups.waitFor([](const std::vector<std::string>& v) { return v.size() == 1; }));
}

TEST_F(WorkerTest, LongIntervalsAreCutAndReleaseEndsTheWait) {
    builder.config->setInt(YelmConfig::Worker::WAIT_INTERVAL, 2000000);
    builder.config->setBool(YelmConfig::Connection::ENABLE_CLOUD_CONTROL, true);
    engine = builder.make();
    ASSERT_TRUE(clock->awaitPendingWait(864000LL * 1000));
    engine->release();  // returns without any time passing
    EXPECT_EQ(cloudChecks.get(), 0) << "no chore starts once a release waits for the thread";
}

TEST_F(WorkerTest, KeyServiceAnswers) {
    TestLogCapture logs;
    engine = builder.make();
    engine->registerCapability(builder.storage);
    const std::string stored = "c1_d1_DO-TOKEN-V1_rsa_key_info";
    struct Case {
        const char* label;
        bool ok;
        const char* body;
        const char* line;
        bool kept;
    };
    const Case cases[] = {
        {"refused", false, "denied", "excuteRefreshRsaKeyJob:failed:denied", false},
        {"not json", true, "<html>", "not json, ignore!", false},
        {"empty key id", true, R"({"key_id":"","public_key":"PEM","expire_at":1})",
         "rsa key incorrect, ignore!", false},
        {"expiry as text", true, R"({"key_id":"k","public_key":"PEM","expire_at":"1"})",
         "rsa key incorrect, ignore!", false},
        {"zero expiry", true, R"({"key_id":"k","public_key":"PEM","expire_at":0})",
         "rsa key incorrect, ignore!", false},
        {"good", true, R"({"key_id":"k1","public_key":"PEM","expire_at":1900000000000})",
         "excuteRefreshRsaKeyJob: get public key success", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        keyAnswer.ok = c.ok;
        keyAnswer.status = c.ok ? 200 : 403;
        keyAnswer.body = c.body;
        engine->getWorker().addRefreshRsaKeyJob(kKeyUrl);
        drain("ws://case" + std::to_string(++n) + ".test/");
        EXPECT_TRUE(logs.contains(c.line));
        EXPECT_EQ(builder.storage->values.count(stored) == 1, c.kept);
    }
    EXPECT_EQ(builder.storage->values[stored], cases[5].body) << "stored as received";
    EXPECT_EQ(gets.get().back(), std::string(kKeyUrl) + "?client_id=c1&device_id=d1&key_length=2048");
    EXPECT_EQ(getTimeout, 30);
}

// Outside ids are encoded, so none can add a pair of its own, and the URL is logged without its query.
TEST_F(WorkerTest, KeyServiceQueryValuesAreEncoded) {
    struct Case {
        const char* clientId;
        const char* deviceId;
        const char* query;
    };
    const Case cases[] = {
        {"c1&key_length=1", "d1", "client_id=c1%26key_length%3D1&device_id=d1&key_length=2048"},
        {"a b+c", "d/?#=%", "client_id=a+b%2Bc&device_id=d%2F%3F%23%3D%25&key_length=2048"},
        {"id-1_x.y*", "\r\n\xC3\xA9", "client_id=id-1_x.y*&device_id=%0D%0A%C3%A9&key_length=2048"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientId);
        TestLogCapture logs;
        builder.config->setString(YelmConfig::Auth::CLIENT_ID, c.clientId);
        builder.clientInfo = testing::clientInfoWithDevice(c.deviceId);
        engine = builder.make();
        engine->getWorker().addRefreshRsaKeyJob(kKeyUrl);
        drain("ws://encoded" + std::to_string(++n) + ".test/");
        EXPECT_EQ(gets.get().back(), std::string(kKeyUrl) + "?" + c.query);
        EXPECT_TRUE(logs.contains(std::string("pubKeyUrl: ") + kKeyUrl + "?<redacted>")) << logs.all();
        EXPECT_FALSE(logs.contains(c.query));
        engine->release();
    }
}

class HeadersUpdateTest : public WorkerTest {
  protected:
    HeadersUpdateTest() {
        builder.config->setBool(YelmConfig::Connection::ENABLE_HEADERS_UPDATE, true);
        engine = builder.started();
        builder.provider->state.update([this](FakeAuthProvider::State& s) {
            s.expireAt = clock->nowMs() / 1000 + 700;
            s.header = "DO-TOKEN-V1 fresh-5d2e";
        });
    }
    // One worker cycle after `ms` of fake time.
    void cycle(int64_t ms) {
        ASSERT_TRUE(clock->awaitPendingWait(kDefaultWaitMs));
        clock->advance(ms);
        ++cycles;
        drain("ws://cycle" + std::to_string(cycles) + ".test/");
    }
    int cycles = 0;
};

TEST_F(HeadersUpdateTest, RefreshesOnceWithinTheAheadTimeAndPostsTheNewHeader) {
    TestLogCapture logs;
    builder.provider->state.update(
        [this](FakeAuthProvider::State& s) { s.refreshedExpireAt = clock->nowMs() / 1000 + 3600 + 101; });
    cycle(kDefaultWaitMs);  // 685 s left: not yet due
    EXPECT_EQ(builder.provider->state.get().forcedFetches, 0);
    cycle(86000);  // 599 s left
    EXPECT_EQ(builder.provider->state.get().forcedFetches, 1);
    ASSERT_TRUE(builder.longConnection->awaitText("Settings.HeadersUpdated"));
    const Json::Value event = builder.longConnection->findSent("Settings.HeadersUpdated");
    ASSERT_TRUE(event["payload"]["authorization"].isArray());
    EXPECT_EQ(event["payload"]["authorization"][0].asString(), "DO-TOKEN-V1 fresh-5d2e");
    EXPECT_EQ(event["header"]["id"].asString().size(), 32u);
    EXPECT_FALSE(logs.contains("fresh-5d2e")) << "the Authorization value never reaches the log";
}

TEST_F(HeadersUpdateTest, ARefreshThatDoesNotMoveTheExpiryRetriesAfterTheInterval) {
    TestLogCapture logs;
    cycle(101000);  // due; the refreshed token keeps its expiry
    EXPECT_EQ(builder.provider->state.get().forcedFetches, 1);
    EXPECT_TRUE(logs.contains("excuteHeadersUpdateJob: request Authorization failed, retry in 60 seconds"));
    cycle(30000);
    EXPECT_TRUE(logs.contains("excuteHeadersUpdateJob:during wait interval!"));
    EXPECT_EQ(builder.provider->state.get().forcedFetches, 1);
    cycle(30000);
    EXPECT_EQ(builder.provider->state.get().forcedFetches, 2);
    EXPECT_EQ(builder.longConnection->countSent("Settings.HeadersUpdated"), 0);
}

}  // namespace
}  // namespace yelm
