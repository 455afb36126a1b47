/*
 * Exercises the engine as a host would use it, mainly against fakes of the long connection,
 * authentication provider, storage, clock and network probes. An `EngineBuilder` gives an engine
 * that is idle (`make`) or already started (`started`) and keeps handles to the fakes, so a test
 * can steer them and read what reached them. Work accepted on the test's thread is carried out on
 * engine threads, so tests wait on watched state before they look at results. Callbacks run on
 * those threads and capture test locals, which therefore have to outlive their last use there.
 * Captured log lines show the reason for a refusal or the order of a shutdown where return values
 * cannot.
 */
#include "yelm/core/EngineImpl.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/EventManager.h"
#include "yelm/core/InstructionManager.h"
#include "yelm/core/ManualClock.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/core/Worker.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/SpeechWakeup/SpeechWakeupPayloads.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

using testing::EngineBuilder;
using testing::FakeLongConnection;
using testing::Gate;
using testing::ManualClock;
using testing::TestLogCapture;
using testing::Watched;

// The payload is complete, so the event can be rendered and `id` alone decides its fate. An empty
// id still builds; it is `postEvent` that refuses it.
std::shared_ptr<Event> ackEvent(const std::string& id) {
    auto payload = std::make_shared<System::Ack>();
    payload->id = "x";
    payload->type = "Instruction";
    std::shared_ptr<Event> event;
    EXPECT_TRUE(buildEvent(payload, id, event));
    return event;
}

// Index of the first captured line holding both fragments; -1 when none.
int lineIndex(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    // The position serves to compare the order of two log lines. Since a miss gives -1, which is
    // less than every real index, a caller has to rule it out before trusting a less-than check.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(a) != std::string::npos && lines[i].find(b) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Counts lines, not occurrences: a line that holds both fragments twice still adds one.
int lineCount(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    int n = 0;
    for (const std::string& line : lines) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

// `tag` tells apart two capabilities registered under the same name, which `getName` alone cannot
// do.
class NamedCapability : public Capability {
  public:
    NamedCapability(std::string name, int tag) : tag(tag), mName(std::move(name)) {}
    const std::string& getName() const override { return mName; }
    const int tag;

  private:
    std::string mName;
};

// ---- Construction and identity.

TEST(EngineCreate, RefusesBadConfigurationAndStopsItsThreads) {
    struct Case {
        const char* label;
        // Applied to a fresh builder whose defaults make a valid engine, so each row spoils one
        // setting and the exception can be traced to it.
        std::function<void(EngineBuilder&)> arrange;
        const char* what;
    };
    const Case cases[] = {
        {"no device id", [](EngineBuilder& b) { b.clientInfo = std::make_shared<Settings::ClientInfo>(); },
         "KEY_CLIENT_DEVICE_ID is not set!!!"},
        {"BV32 codec",
         [](EngineBuilder& b) { b.config->setString(YelmConfig::Asr::Format::CODEC, CODEC_BV32_FLOAT); },
         "CODEC_BV32_FLOAT is not supported!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EngineBuilder builder;
        c.arrange(builder);
        // Only `std::invalid_argument` is caught. Any other exception type leaves the test body
        // and fails the test, so the type is checked as well as the text.
        try {
            builder.make();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.what);
        }
    }
}

TEST(EngineCreate, AcceptsDeviceIdAndClientSideCodec) {
    EngineBuilder builder;
    // Audio encoded by the client: the codec is not the engine's business.
    builder.config->setBool(YelmConfig::Asr::Opus::ENCODE_BY_CLIENT, true);
    // The same codec is refused in the test above; the flag set just before is the one thing that
    // makes it acceptable here.
    builder.config->setString(YelmConfig::Asr::Format::CODEC, CODEC_BV32_FLOAT);
    std::shared_ptr<EngineImpl> engine = builder.make();
    EXPECT_EQ(engine->getDeviceId(), "d1");
    EXPECT_EQ(engine->getAuthType(), 1);
    // Making an engine does not start it: availability comes with `start`.
    EXPECT_FALSE(engine->isAvailable());
}

// Goes through the public `Engine::create` with no test components. `start` is not called, so ids
// must work without a connection and `restart` must refuse instead of opening one.
TEST(EngineCreate, TheProductionEngineIsMadeAndReleasedWithoutTraffic) {
    auto config = std::make_shared<YelmConfig>();
    config->setString(YelmConfig::Auth::CLIENT_ID, "c1");
    config->setBool(YelmConfig::Connection::ENABLE_CLOUD_CONTROL, false);
    std::shared_ptr<Engine> engine = Engine::create(config, testing::clientInfoWithDevice("d1"), 1);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->genUUID().size(), 32u);
    EXPECT_FALSE(engine->restart());
    engine->release();
}

// Traced for "2.0.63": 0 * 1000 + 2 = 2, then 2 * 1000 + 0 = 2000, then 2000 * 1000 + 63 =
// 2000063. Missing parts are not padded, so "1.2" gives 1002, far below the 1000000 of "1.0.0";
// compare codes of versions with equally many parts. In "1.x.3" the bad part counts as 0 but keeps
// its place.
TEST(EngineIdentity, VersionCodes) {
    const std::pair<const char*, int> cases[] = {
        {"0.0.347", 347}, {"0.0.201", 201}, {"2.0.63", 2000063},
        {"1.2", 1002},    {"a.b", 0},       {"1.x.3", 1000003},
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(EngineImpl::getVersionCode(text), code) << text;
    }
    // Guards the two constants when either is raised: the engine's own spec version must not fall
    // below the minimum it states, here 347 against 201.
    EXPECT_GE(EngineImpl::getVersionCode(EngineImpl::SPEC_VERSION),
              EngineImpl::getVersionCode(EngineImpl::MIN_SPEC_VERSION));
}

TEST(EngineIdentity, MessageIdsAreDistinctHexDigests) {
    TestLogCapture logs;
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.make();
    const std::string a = engine->genUUID();
    const std::string b = engine->genUUID();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
    // Has to stay ahead of the second engine: the capture spans the whole test, and the engine
    // without a client id is expected to write this very line.
    EXPECT_FALSE(logs.contains("genUUID: no client id"));

    EngineBuilder noClient;
    // Replacing the whole configuration drops the client id the builder sets by default. The id is
    // still made at full length, and the lack is merely logged.
    noClient.config = std::make_shared<YelmConfig>();
    noClient.config->setBool(YelmConfig::Connection::ENABLE_CLOUD_CONTROL, false);
    EXPECT_EQ(noClient.make()->genUUID().size(), 32u);
    EXPECT_TRUE(logs.contains("genUUID: no client id"));
}

TEST(EngineCapabilities, FirstRegistrationWinsAndLookupsLeaveMissesUntouched) {
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.make();
    EXPECT_TRUE(engine->registerCapability(std::make_shared<NamedCapability>("X", 1)));
    // A duplicate name is answered with true although the new object is dropped, so the return
    // value does not tell a caller that its own instance is in use. The tag check below does: it
    // finds 1, not 2.
    EXPECT_TRUE(engine->registerCapability(std::make_shared<NamedCapability>("X", 2)));
    EXPECT_FALSE(engine->registerCapability(nullptr));

    std::shared_ptr<Capability> found;
    ASSERT_TRUE(engine->getCapability("X", found));
    EXPECT_EQ(std::static_pointer_cast<NamedCapability>(found)->tag, 1);

    // The out pointer starts non-null on purpose; with a null one, a lookup that cleared it on a
    // miss would go unnoticed.
    std::shared_ptr<Capability> untouched = std::make_shared<NamedCapability>("Y", 3);
    std::shared_ptr<Capability> before = untouched;
    EXPECT_FALSE(engine->getCapability("never", untouched));
    EXPECT_EQ(untouched, before);
    // "X" is registered, so the lookup itself succeeds; the null comes from the dynamic cast to a
    // type the object does not have.
    EXPECT_EQ(engine->findCapability<ErrorCapability>("X"), nullptr) << "not an ErrorCapability";
}

// ---- Start, restart, release.

TEST(EngineLifecycle, StartMakesProviderAndTrackCapabilityOnceAndConnects) {
    TestLogCapture logs;
    EngineBuilder builder;
    int trackCapabilitiesMade = 0;
    // Counts how often `start` asks for the capability. Returning null also shows that a refused
    // registration does not make the start fail.
    builder.components.makeTrackCapability = [&](EngineImpl&) -> std::shared_ptr<TrackCapability> {
        ++trackCapabilitiesMade;
        return nullptr;  // refused by the registration, as a null capability is
    };
    std::shared_ptr<EngineImpl> engine = builder.make();
    // The provider is made by the first `start`, so before it the accessor gives null and the
    // authorization is an empty string with a log line, not an error the caller must catch.
    EXPECT_EQ(engine->getAuthProvider(), nullptr);
    EXPECT_EQ(engine->getAuthorization(), "");
    EXPECT_TRUE(logs.contains("getAuthorization: engine not start!"));

    EXPECT_TRUE(engine->start());
    EXPECT_TRUE(engine->isAvailable());
    EXPECT_EQ(builder.providerType, 1);
    EXPECT_EQ(engine->getAuthProvider(), builder.provider);
    EXPECT_EQ(trackCapabilitiesMade, 1);
    EXPECT_EQ(engine->getAuthorization(), "DO-TOKEN-V1 token");

    // A repeated start reports success without doing the work again: connection opens and track
    // capabilities both stay at one.
    EXPECT_TRUE(engine->start());
    EXPECT_TRUE(logs.contains("start:already started"));
    EXPECT_EQ(builder.longConnection->state.get().opens, 1) << "a started engine leaves the connection alone";
    EXPECT_EQ(trackCapabilitiesMade, 1);
}

TEST(EngineLifecycle, FailedStartMayBeRetried) {
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.make();
    // Makes the fake connection's open fail to connect, so `start` gives up. The failure must not
    // mark the engine as started or released, or the retry below would be turned away.
    builder.longConnection->state.update([](FakeLongConnection::State& s) { s.openConnects = false; });
    EXPECT_FALSE(engine->start());
    EXPECT_FALSE(engine->isAvailable());
    EXPECT_FALSE(engine->restart());

    builder.longConnection->state.update([](FakeLongConnection::State& s) { s.openConnects = true; });
    EXPECT_TRUE(engine->start());
    EXPECT_TRUE(engine->restart());
    // Two calls to `restart` but one reconnect: the call made while the engine was unavailable
    // returned false without reaching the connection. The two opens come from the two starts.
    EXPECT_EQ(builder.longConnection->state.get().reconnects, 1);
    EXPECT_EQ(builder.longConnection->state.get().opens, 2);
}

TEST(EngineLifecycle, ReleaseStopsThreadsInOrderOnceAndRefusesLaterWork) {
    TestLogCapture logs;
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    // A raw pointer to the fake; `engine` is held to the end of the test, so it may still be read
    // after `release`, which stops the connection but does not destroy it.
    FakeLongConnection* connection = builder.longConnection;
    engine->release();
    engine->release();

    const std::vector<std::string> lines = logs.lines();
    const int worker = lineIndex(lines, "[Worker]", "release done");
    const int instruction = lineIndex(lines, "[InstructM]", "release done");
    const int event = lineIndex(lines, "[EventM]", "release done");
    // Ruling out -1 here covers the other two as well: a worker index above a found instruction
    // index, and an event index above that, must both have been found.
    ASSERT_GE(instruction, 0);
    EXPECT_LT(instruction, worker);
    EXPECT_LT(worker, event);
    // The connection is closed first, so nothing more comes in while the rest stops; tracking goes last.
    EXPECT_EQ(builder.order->get(), (std::vector<std::string>{"close", "track"}));
    EXPECT_EQ(connection->state.get().closes, 1);
    EXPECT_EQ(lineCount(logs.lines(), "[Worker]", "release done"), 1) << "the second release does nothing";

    EXPECT_TRUE(engine->isReleased());
    EXPECT_FALSE(engine->isAvailable());
    EXPECT_FALSE(engine->postEvent(ackEvent("a1")));
    EXPECT_TRUE(logs.contains("postEvent:mAvailable=0, mReleased=1"));
    // Four valid bytes pass the length and null checks, so the refusals below can come from the
    // release alone.
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_FALSE(engine->postData(bytes, 4));
    EXPECT_FALSE(engine->postRawData(bytes, 4));
    EXPECT_FALSE(engine->restart());
    EXPECT_FALSE(engine->trackAppData(Json::Value(Json::objectValue)));
    EXPECT_TRUE(logs.contains("engine is released"));
    // Release is final, unlike a failed start: the call returns false and the open count below
    // stays at one.
    EXPECT_FALSE(engine->start()) << "a released engine is not started again";
    EXPECT_EQ(connection->state.get().opens, 1);
    // The provider stays in place.
    EXPECT_EQ(engine->getAuthorization(), "DO-TOKEN-V1 token");
}

// ---- Posting.

TEST(EnginePosting, PostEventRules) {
    TestLogCapture logs;
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.make();
    // Refused before the first start for want of availability. The log line shows both flags,
    // which tells this case (0, 0) from a released engine (0, 1).
    EXPECT_FALSE(engine->postEvent(ackEvent("a0")));
    EXPECT_TRUE(logs.contains("postEvent:mAvailable=0, mReleased=0"));

    ASSERT_TRUE(engine->start());
    EXPECT_FALSE(engine->postEvent(nullptr));
    EXPECT_TRUE(logs.contains("postEvent: event is null!"));
    // An empty id is treated as a missing one, which is why the log speaks of null.
    EXPECT_FALSE(engine->postEvent(ackEvent("")));
    EXPECT_TRUE(logs.contains("postEvent: id is null!"));
    // A required object left unset cannot be rendered.
    std::shared_ptr<Event> incomplete;
    // Building the event succeeds although the payload lacks a required object; the gap is noticed
    // when `postEvent` renders it. The caller therefore learns of it from the return value, not
    // later on a sending thread.
    ASSERT_TRUE(buildEvent(std::make_shared<SpeechWakeup::Wakeup>(), "w1", incomplete));
    EXPECT_FALSE(engine->postEvent(incomplete));
    EXPECT_TRUE(logs.contains("postEvent:some required fields not set!"));
    EXPECT_EQ(builder.longConnection->state.get().reconnects, 0);

    EXPECT_TRUE(engine->postEvent(ackEvent("a1")));
    // True from `postEvent` means accepted, not sent, so the test has to wait for the text to
    // arrive at the connection.
    ASSERT_TRUE(builder.longConnection->awaitText("System.Ack", "a1"));
}

TEST(EnginePosting, DisconnectedPostAsksForReconnectAndIsSentOnceConnectedInOrder) {
    TestLogCapture logs;
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    FakeLongConnection* connection = builder.longConnection;
    connection->setConnected(false);

    // Being disconnected is no reason to refuse: the event is kept and a reconnect requested. Each
    // of the two posts asks for its own, hence the count of 2.
    EXPECT_TRUE(engine->postEvent(ackEvent("a1")));
    EXPECT_TRUE(engine->postEvent(ackEvent("a2")));
    EXPECT_TRUE(logs.contains("postEvent: ws is disconnect, reconnect now"));
    EXPECT_EQ(connection->state.get().reconnects, 2);

    connection->setConnected(true);
    // Waits for the later event. With sending in order, "a1" must be there by then, so the size
    // and both positions can be checked without another wait.
    ASSERT_TRUE(connection->awaitText("System.Ack", "a2"));
    const std::vector<std::string> texts = connection->texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("\"a1\""), std::string::npos);
    EXPECT_NE(texts[1].find("\"a2\""), std::string::npos);
}

TEST(EnginePosting, PostDataLimitsAndCopies) {
    TestLogCapture logs;
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    std::vector<uint8_t> big(20000, 7);

    EXPECT_FALSE(engine->postData(big.data(), 16001));
    EXPECT_TRUE(logs.contains("postData:error, data length 16001 > 16000, failed"));
    // Breaks both rules at once to show which is tested first. The absence of the null line must
    // be checked before the next call, which is expected to write it.
    EXPECT_FALSE(engine->postData(nullptr, 16001));
    EXPECT_EQ(logs.all().find("postData:data is null"), std::string::npos) << "the length is checked first";
    EXPECT_FALSE(engine->postData(nullptr, 10));
    EXPECT_TRUE(logs.contains("postData:data is null"));

    // The limit is inclusive: 16000 bytes pass where 16001 failed. `postRawData` has no such bound
    // at this size and takes all 20000.
    EXPECT_TRUE(engine->postData(big.data(), 16000));
    EXPECT_TRUE(engine->postRawData(big.data(), 20000));
    // Overwrites the caller's buffer while the chunks may still be queued. Had the engine kept the
    // pointer, the first byte checked at the end could read 9 instead of 7.
    big.assign(big.size(), 9);  // the engine holds its own copy
    ASSERT_TRUE(builder.longConnection->state.waitFor(
        [](const FakeLongConnection::State& s) { return s.sent.size() == 2; }));
    const auto sent = builder.longConnection->state.get().sent;
    ASSERT_EQ(sent[0]->type, WsDataType::BINARY);
    EXPECT_EQ(sent[0]->binary->size(), 16000u);
    EXPECT_EQ(sent[1]->binary->size(), 20000u);
    EXPECT_EQ((*sent[1]->binary)[0], 7);
}

// ---- Network probes.

class FakeProbe : public INetworkProbe {
  public:
    // The answers are fixed for the probe's life. One made with `finished` false therefore stays
    // unfinished, and waiting for it can end by timeout alone.
    FakeProbe(int code, bool finished, bool success) : mCode(code), mFinished(finished), mSuccess(success) {}
    int getResponseCode() override { return mCode; }
    bool isFinished() override { return mFinished; }
    bool isSuccess() override { return mSuccess; }
    void release() override {}

  private:
    int mCode;
    bool mFinished;
    bool mSuccess;
};

struct ProbeOutcome {
    int code;
    bool finished;
    bool success;
};

struct HijackFixture {
    // The factory lambda captures `this`, so the fixture must stay where it is and outlive the
    // engine. The tests declare the fixture first, which destroys the engine before it.
    explicit HijackFixture(ProbeOutcome wss, ProbeOutcome ws) {
        builder.clock = clock;
        builder.config->setBool(YelmConfig::Connection::ENABLE_NETWORK_DETECT, true);
        builder.components.makeNetworkProbe = [this, wss, ws](EngineImpl&, const std::string& url) {
            const bool secure = url.rfind("wss://", 0) == 0;
            // Noted when the probe is made, so the list gives both the number of probes and their
            // order.
            urls.push_back(url);
            const ProbeOutcome o = secure ? wss : ws;
            return std::unique_ptr<INetworkProbe>(new FakeProbe(o.code, o.finished, o.success));
        };
    }
    // Fake time, real waits: only the probes' polling moves the clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1700000000000LL, false);
    EngineBuilder builder;
    std::vector<std::string> urls;
};

TEST(EngineNetworkDetect, SuccessfulPairStoresTheNextCheck) {
    HijackFixture f({101, true, true}, {101, true, true});
    std::shared_ptr<EngineImpl> engine = f.builder.started();
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(f.urls.size(), 2u);
    EXPECT_EQ(f.urls[0].rfind("wss://", 0), 0u) << "the wss probe runs first";
    // The next check is stored as decimal text in seconds, not milliseconds: with the clock at
    // 1700000000000 ms it is 1700000000 + 259200 = 1700259200.
    EXPECT_EQ(f.builder.storage->values["next_hijack_detect_at"],
              std::to_string(f.clock->nowMs() / 1000 + 259200));
    EXPECT_EQ(f.builder.longConnection->state.get().wssSwitches, 0);
}

TEST(EngineNetworkDetect, CoolDownSkipsTheProbes) {
    HijackFixture f({101, true, true}, {101, true, true});
    // One second ahead of the clock, 1700000001 against 1700000000, is the smallest step that
    // still lies in the future, and it is enough to skip the pair.
    f.builder.storage->values["next_hijack_detect_at"] = std::to_string(f.clock->nowMs() / 1000 + 1);
    std::shared_ptr<EngineImpl> engine = f.builder.started();
    EXPECT_TRUE(f.urls.empty());
    EXPECT_TRUE(engine->isAvailable());
}

TEST(EngineNetworkDetect, OutcomesOfThePair) {
    struct Case {
        const char* label;
        ProbeOutcome wss;
        ProbeOutcome ws;
        bool stored;
        int switches;
    };
    // The switch to wss needs a working wss probe and a plain ws probe that was answered but did
    // not succeed, be it with 403 or with 101. Code 0 counts as no answer: nothing is concluded or
    // stored, so a later start is not held off by a cool-down. The same goes for a wss probe that
    // runs into its timeout.
    const Case cases[] = {
        {"plain ws refused", {101, true, true}, {403, true, false}, true, 1},
        {"plain ws altered", {101, true, true}, {101, true, false}, true, 1},
        {"no answer", {101, true, true}, {0, true, false}, false, 0},
        {"wss never finishes", {-1, false, false}, {101, true, true}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new fixture for each row brings its own storage; with a shared one, the time stored by
        // the first row would make the later rows skip their probes.
        HijackFixture f(c.wss, c.ws);
        std::shared_ptr<EngineImpl> engine = f.builder.started();
        // Uses `count` because reading through `[]` would insert an empty entry for a missing key
        // and hide that nothing was stored.
        EXPECT_EQ(f.builder.storage->values.count("next_hijack_detect_at") == 1, c.stored);
        EXPECT_EQ(f.builder.longConnection->state.get().wssSwitches, c.switches);
        EXPECT_TRUE(engine->isAvailable()) << "the start goes on whatever the probes say";
    }
}

// ---- Authorisation.

TEST(EngineAuthorization, ExpiryInMillisecondsAndStoredTokens) {
    TestLogCapture logs;
    auto clock = std::make_shared<ManualClock>(1700000000000LL, false);
    EngineBuilder builder;
    builder.clock = clock;
    std::shared_ptr<EngineImpl> engine = builder.make();
    // No provider exists before the start, and 0 stands for an unknown expiry.
    EXPECT_EQ(engine->getExpireAt(), 0);
    EXPECT_FALSE(engine->setAuthorizationTokens("a", "r", 60)) << "no storage capability yet";
    EXPECT_TRUE(logs.contains("setAuthorizationTokens: error, StorageCapability not register!!!"));

    // `make` leaves storage unregistered, which the refusal above relies on; it is added by hand
    // before the start.
    engine->registerCapability(builder.storage);
    ASSERT_TRUE(engine->start());
    builder.provider->state.update([](testing::FakeAuthProvider::State& s) {
        // The provider counts in seconds while the engine answers in milliseconds, so 1700003600
        // becomes 1700003600000.
        s.expireAt = 1700003600;
        s.refreshAt = 1700003000;
    });
    EXPECT_EQ(engine->getExpireAt(), 1700003600000LL);
    EXPECT_EQ(engine->getRefreshAt(), 1700003000000LL);

    // True here means that a storage capability was found, not that the tokens were written. A
    // caller cannot detect a failed save from the result.
    builder.storage->failSaves = true;
    EXPECT_TRUE(engine->setAuthorizationTokens("tok-7f3a", "ref-9c1b", 60))
        << "the answer ignores the storage";
    builder.storage->failSaves = false;
    EXPECT_TRUE(engine->setAuthorizationTokens("tok-7f3a", "ref-9c1b", 60));
    // The key carries the device id "d1" and the token scheme, so records of another device or
    // scheme do not collide. Renaming any part would leave tokens already stored under the old key
    // unread.
    const std::string stored = builder.storage->values["c1_d1_DO-TOKEN-V1_token_info"];
    Json::Value record;
    ASSERT_TRUE(TextUtils::text2json(stored, record)) << stored;
    EXPECT_EQ(record["access_token"].asString(), "tok-7f3a");
    EXPECT_EQ(record["refresh_token"].asString(), "ref-9c1b");
    // The lifetime passed in is relative and the record is absolute: 1700000000000 ms / 1000 + 60
    // = 1700000060.
    EXPECT_EQ(record["expire_at"].asInt64(), 1700000000 + 60);
    EXPECT_FALSE(record.isMember("refresh_at"));
    EXPECT_NE(stored.find('\t'), std::string::npos) << "written tab-indented";
    EXPECT_FALSE(logs.contains("tok-7f3a")) << "tokens never reach the log";
    EXPECT_FALSE(logs.contains("ref-9c1b"));
}

// ---- Lifetime across threads.

class Sentinel : public Capability {
  public:
    explicit Sentinel(std::shared_ptr<Watched<std::thread::id>> destroyedOn)
        : mDestroyedOn(std::move(destroyedOn)) {}
    // Records the thread that drops the last reference. The test keeps none of its own, so this is
    // the thread on which the engine's capability table is torn down.
    ~Sentinel() override {
        const std::thread::id id = std::this_thread::get_id();
        mDestroyedOn->update([id](std::thread::id& v) { v = id; });
    }
    const std::string& getName() const override { return mName; }

  private:
    std::string mName = "Sentinel";
    // Shared with the test, since the recorded value is read after this object is gone.
    std::shared_ptr<Watched<std::thread::id>> mDestroyedOn;
};

TEST(EngineLifetime, LastReferenceDroppedOnAnEngineThreadIsDestroyedElsewhere) {
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    auto destroyedOn = std::make_shared<Watched<std::thread::id>>();
    engine->registerCapability(std::make_shared<Sentinel>(destroyedOn));

    std::thread::id instructionThread;
    std::shared_ptr<EngineImpl> held = engine;
    builder.instructions->onProcess = [&held, &instructionThread](const std::shared_ptr<Instruction>&) {
        instructionThread = std::this_thread::get_id();
        // `held` is the last reference by now, so this starts the engine's destruction from inside
        // one of its own threads. Destroying it right here would make that thread join itself.
        held.reset();  // the host drops its engine inside the callback
    };
    // Taken before `engine` is reset, as there is no pointer to ask afterwards; `held` keeps the
    // manager alive until the callback runs.
    InstructionManager& manager = engine->getInstructionManager();
    // Must come before the post. With this reference still in place, the reset inside the callback
    // would not be the last one.
    engine.reset();
    manager.post(testing::pushFrame("p1"));

    // A default-constructed thread id stands for no thread, so any other value means that the
    // destructor has run.
    ASSERT_TRUE(destroyedOn->waitFor([](std::thread::id id) { return id != std::thread::id(); }));
    EXPECT_NE(destroyedOn->get(), instructionThread);
    EXPECT_NE(destroyedOn->get(), std::this_thread::get_id());
}

TEST(EngineLifetime, ReleaseFromAHostThreadWaitsForBusyThreads) {
    EngineBuilder builder;
    // Both gates are declared ahead of the engine, so the engine and its threads are gone before
    // the gates their callbacks use.
    Gate instructionGate;
    Gate jobGate;
    builder.instructions->onProcess = [&](const std::shared_ptr<Instruction>&) { instructionGate.pass(); };
    builder.components.httpGet = [&](EngineImpl&, const std::string&, int) {
        jobGate.pass();
        return HttpAnswer{};
    };
    std::shared_ptr<EngineImpl> engine = builder.started();
    engine->getInstructionManager().post(testing::pushFrame("p1"));
    engine->getWorker().addRefreshRsaKeyJob("http://keys.test/ws/session/rsa/public");
    // Waiting for both gates makes sure the instruction thread and the worker are inside their
    // callbacks when `release` is called; otherwise it might find them idle.
    ASSERT_TRUE(instructionGate.awaitReached());
    ASSERT_TRUE(jobGate.awaitReached());

    Watched<bool> released;
    std::thread host([&]() {
        engine->release();
        released.update([](bool& v) { v = true; });
    });
    // Both gates must be open before the join: a thread left blocked at its gate could keep
    // `release` from returning, and the join would hang.
    jobGate.open();
    instructionGate.open();
    host.join();
    EXPECT_TRUE(released.get());

    // Nothing reaches the host after the release.
    engine->getInstructionManager().post(testing::pushFrame("p2"));
    // "p1" was under way when the release began and still counts as received; "p2" was posted
    // afterwards and has to be dropped.
    EXPECT_TRUE(builder.instructions->received("General.Push#p1"));
    EXPECT_FALSE(builder.instructions->received("General.Push#p2"));
}

TEST(EngineLifetime, ReleaseInsideAnInstructionCallbackDoesNotJoinItself) {
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    Watched<bool> returned;
    // A raw pointer, because a shared one captured in the callback would keep the engine alive and
    // the reset at the end would not destroy it.
    EngineImpl* raw = engine.get();
    builder.instructions->onProcess = [raw, &returned](const std::shared_ptr<Instruction>&) {
        raw->release();
        // Reached only if `release` returns on the instruction thread. If it joined that thread,
        // the wait below would not see true.
        returned.update([](bool& v) { v = true; });
    };
    engine->getInstructionManager().post(testing::pushFrame("p1"));
    ASSERT_TRUE(returned.waitFor([](bool v) { return v; }));
    EXPECT_TRUE(engine->isReleased());
    // The dispatcher takes nothing more after its current item.
    engine->getInstructionManager().post(testing::pushFrame("p2"));
    auto instructions = builder.instructions;
    // The join also makes the check after it conclusive: with the thread ended, "p2" cannot still
    // arrive late.
    engine.reset();  // joins the instruction thread
    EXPECT_FALSE(instructions->received("General.Push#p2"));
}

}  // namespace
}  // namespace yelm
