// The long connection's faults end to end: the push manager signs in through the fake account service, the
// engine host builds a real engine (short ping interval, connect timeout and back-off cap set in its
// configuration) that connects to the local test cloud, and two pipe clients record every push they get.
// Each case breaks the connection as a cloud outage would and checks that service comes back within the
// back-off, that every push sent after recovery reaches every client exactly once (and is acknowledged once),
// and that events go out exactly once, each after its connection's challenge acknowledgement.
#include <gtest/gtest.h>
#include <json/json.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Sources/testing/GuardedState.h"
#include "Sources/testing/PipeTestSupport.h"
#include "platform/msg_pipe.h"
#include "push/CPushManager.h"
#include "push/FakeConnectivity.h"
#include "push/HostLogCallback.h"
#include "push/PushHostTestSupport.h"
#include "push/YelmEngine.h"
#include "tools/fake-account-service/FakeAccountService.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Nlp/NlpPayloads.h"

namespace {

using orvane::testcloud::TestCloud;
using push_testing::ScopedTempDir;
using std::chrono::milliseconds;
using std::chrono::seconds;
using testing_support::GuardedState;
using testing_support::ScopedPipeDir;

constexpr char kPushPipe[] = "C18BBFA5-2E51-4C8B-8421-D1F43620389E_OrvanePush";
constexpr char kSignInToken[] = "AT-signin";
// The engine's configuration: a ping every 2 s (hang-up 5 s later), 3 s to become usable, waits of 4 s at
// most.
constexpr int kPingSeconds = 2;
constexpr int kConnectTimeoutSeconds = 3;
constexpr int kMaxWaitSeconds = 4;
const seconds kWait{30};

// Waits, with a deadline, for a state no callback announces (a pipe that is not there yet).
template <class P>
bool WaitUntil(P pred, milliseconds timeout) {
    std::mutex mutex;
    std::condition_variable cv;
    std::unique_lock<std::mutex> lock(mutex);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        cv.wait_for(lock, milliseconds(20));
    }
    return true;
}

// A push client on the push pipe: says hello, then records the id of every push it reads (the text of the
// first instruction) on a thread of its own, stopped and joined by the destructor.
class RecordingClient {
  public:
    ~RecordingClient() {
        mStop = true;
        if (mReader.joinable()) {
            mReader.join();
        }
    }
    bool Connect() {
        const std::string path = std::string(getenv("ORVANE_PIPE_DIR")) + "/" + kPushPipe;
        if (!WaitUntil(
                [&] {
                    return platform::ConnectPipe(path, platform::kPipeBusyWaitMs, mSocket) ==
                           platform::ConnectResult::kConnected;
                },
                kWait)) {
            return false;
        }
        const std::string name = "fault-client";
        std::string nameFrame = {1, 0, static_cast<char>(name.size()), 0};
        nameFrame += name;
        const std::string hello(4, '\0');  // a data frame holding an empty PushRequest: type 0
        if (mSocket->Send(nameFrame.data(), nameFrame.size()) != 0 ||
            mSocket->Send(hello.data(), hello.size()) != 0) {
            return false;
        }
        mReader = std::thread([this] { ReadLoop(); });
        return true;
    }
    std::vector<std::string> Ids() const { return mIds.Get(); }
    bool WaitFor(const std::string& id, milliseconds timeout = kWait) {
        return mIds.WaitFor(
            [&](const std::vector<std::string>& ids) {
                for (const std::string& got : ids) {
                    if (got == id) {
                        return true;
                    }
                }
                return false;
            },
            timeout);
    }

  private:
    void ReadLoop() {
        while (!mStop) {
            pollfd p{mSocket->Fd(), POLLIN, 0};
            if (poll(&p, 1, 50) != 1) {
                continue;
            }
            std::vector<uint8_t> message;
            if (mSocket->Recv(message) != 0) {
                return;
            }
            std::vector<fake_account::WireField> fields;
            if (message.size() < 4 || message[0] != 0 ||
                !fake_account::ParseWire(std::string(message.begin() + 4, message.end()), fields)) {
                continue;
            }
            Json::Value instructions;
            Json::CharReaderBuilder builder;
            std::string errors;
            const std::string text = fake_account::StringField(fields, 3);
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            if (reader->parse(text.data(), text.data() + text.size(), &instructions, &errors) &&
                instructions.isArray() && instructions.size() > 0) {
                const std::string id = instructions[0]["payload"]["text"].asString();
                mIds.Update([&](std::vector<std::string>& ids) { ids.push_back(id); });
            }
        }
    }

    std::unique_ptr<platform::MsgSocket> mSocket;
    std::thread mReader;
    std::atomic<bool> mStop{false};
    GuardedState<std::vector<std::string>> mIds;
};

Json::Value Match(const std::string& type) {
    Json::Value m;
    m["type"] = type;
    return m;
}

Json::Value FrameIn(const std::string& name) {
    Json::Value m = Match("frame");
    m["dir"] = "in";
    m["name"] = name;
    return m;
}

Json::Value Accepted() {
    Json::Value m = Match("upgrade");
    m["path"] = "/speech/v1.0/longaccess";
    m["answer.status"] = 101;
    return m;
}

Json::Value GoodAck() {
    Json::Value m = Match("challenge_ack");
    m["ok"] = true;
    return m;
}

class ConnectionFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        YELM_REQUIRE_TEST_CLOUD(testCloud);
        mCloud = testCloud;
        mStartResults.Update([](std::vector<bool>& all) { all.clear(); });
        mRefreshes = 0;
        std::ofstream(mDir.Path() + "/sessions.json") << "[]";
        setenv("ORVANE_SESSIONS_FILE", (mDir.Path() + "/sessions.json").c_str(), 1);
        SetHostLogCallback([](const wchar_t*, int) {});
        ASSERT_TRUE(mService.Start());
        mService.SetLoggedOn(true);
        fake_account::AuthInfoAnswer auth;
        auth.accessToken = kSignInToken;
        auth.deviceId = "dev-faults";
        mService.SetAuthInfo(auth);
        // Each refresh hands out a new token: AT-fresh-1, AT-fresh-2, ...
        auto refresh = [this](const fake_account::ReceivedFrame&) {
            const std::string token = "AT-fresh-" + std::to_string(++mRefreshes);
            return std::vector<std::string>{fake_account::Envelope(
                fake_account::kRefreshAuthInfoResponse,
                fake_account::WireWriter().String(2, token).Int64(8, 7200).String(9, "dev-faults").Bytes())};
        };
        mService.SetResponder(fake_account::kRefreshAuthInfoRequest, refresh);

        YelmEngine::Options options;
        options.hostDirectory = mDir.Path();
        options.storageDirectory = mDir.Path();
        options.makeEngine = [this](std::shared_ptr<yelm::YelmConfig> config,
                                    std::shared_ptr<yelm::Settings::ClientInfo> clientInfo, int authType) {
            using C = yelm::YelmConfig::Connection;
            config->setBool(C::ENABLE_AUTO_PING_INTERVAL, false);
            config->setInt(C::PING_INTERVAL, kPingSeconds);
            config->setInt(C::CONNECT_TIMEOUT, kConnectTimeoutSeconds);
            config->setInt(C::MAX_RECONNECT_INTERVAL, kMaxWaitSeconds);
            config->setInt(C::REFRESH_TOKEN_MIN_INTERVAL, 0);
            config->setBool(C::ENABLE_HTTP_DNS, false);
            config->setBool(C::ENABLE_NETWORK_DETECT, false);
            config->setBool(C::ENABLE_CLOUD_CONTROL, false);
            config->setBool(yelm::YelmConfig::Track::ENABLE, false);
            std::shared_ptr<yelm::Engine> engine = yelm::Engine::create(config, clientInfo, authType);
            mEngine.Update([&](std::weak_ptr<yelm::Engine>& e) { e = engine; });
            return engine;
        };
        options.refreshToken = [this](YelmEngine::RefreshDone done) {
            if (mManager) {
                mManager->RefreshAuthInfo(std::move(done));
            }
        };
        mHost = std::make_unique<YelmEngine>(std::move(options));
        mManager = std::make_unique<kord::CPushManager>(kord::CPushManager::Dependencies{
            [this](const EngineStartParams& params) {
                const bool started = mHost->initEngine(params);
                mStartResults.Update([&](std::vector<bool>& all) { all.push_back(started); });
                return started;
            },
            [this] { return mHost->StopEngine(); },
            [this] { return mHost->Restart(); },
            &mNetwork,
            [] { return sso::CreateSSOController(); },
            true,
        });
    }
    void TearDown() override {
        mClients.clear();
        mManager.reset();  // its controller's threads first: they call into the host
        mHost.reset();
        mService.Stop();
        ClearHostLogCallback();
        unsetenv("ORVANE_SESSIONS_FILE");
        if (mCloud) {
            mCloud->reset();
        }
    }

    // Signs in; the start's result once it is known.
    bool SignIn() {
        mManager->TryStartEngine(false);
        EXPECT_TRUE(mStartResults.WaitFor([](const std::vector<bool>& all) { return !all.empty(); }, kWait));
        const std::vector<bool> results = mStartResults.Get();
        return !results.empty() && results.front();
    }
    // The first usable connection after since: its good acknowledgement.
    Json::Value WaitUsable(int64_t since, milliseconds timeout = kWait) {
        return mCloud->waitFor(GoodAck(), since, timeout);
    }
    // Two clients on the push pipe, both known to the fan-out: a warm-up push reached each of them.
    void ConnectClients() {
        for (int i = 0; i < 2; ++i) {
            mClients.push_back(std::make_unique<RecordingClient>());
            ASSERT_TRUE(mClients.back()->Connect());
        }
        // A client is served from when the pipe server has read its hello; a push before that misses it.
        for (int round = 0;; ++round) {
            ASSERT_LT(round, 20) << "the clients never got a warm-up push";
            const std::string id = "warm-" + std::to_string(round);
            ASSERT_TRUE(SendPush(id));
            if (mClients[0]->WaitFor(id, milliseconds(1000)) &&
                mClients[1]->WaitFor(id, milliseconds(1000))) {
                break;
            }
        }
    }
    bool SendPush(const std::string& id) {
        Json::Value push;
        push["header"]["namespace"] = "General";
        push["header"]["name"] = "Push";
        push["header"]["id"] = id;
        push["header"]["dialog_id"] = "dlg-" + id;
        push["payload"]["instructions"][0]["header"]["namespace"] = "Template";
        push["payload"]["instructions"][0]["header"]["name"] = "Toast";
        push["payload"]["instructions"][0]["payload"]["text"] = id;
        return mCloud->sendJson(push);
    }
    // Pushes after recovery reach every client exactly once, in order, and each is acknowledged once.
    void ExpectPushesDelivered(const std::string& name) {
        const int64_t since = mCloud->lastSeq();
        std::vector<std::string> ids;
        for (int i = 1; i <= 3; ++i) {
            ids.push_back(name + "-p" + std::to_string(i));
            ASSERT_TRUE(SendPush(ids.back()));
        }
        for (const auto& client : mClients) {
            ASSERT_TRUE(client->WaitFor(ids.back()));
        }
        // Anything sent twice would be on the pipe before this.
        ids.push_back(name + "-end");
        ASSERT_TRUE(SendPush(ids.back()));
        for (const auto& client : mClients) {
            ASSERT_TRUE(client->WaitFor(ids.back()));
            std::vector<std::string> got;
            for (const std::string& id : client->Ids()) {
                if (id.rfind(name + "-", 0) == 0) {
                    got.push_back(id);
                }
            }
            EXPECT_EQ(got, ids);
        }
        Json::Value ack = FrameIn("System.Ack");
        ack["json.payload.id"] = ids.back();
        ASSERT_FALSE(mCloud->waitFor(ack, since, kWait).isNull());
        for (const std::string& id : ids) {
            int acks = 0;
            for (const Json::Value& e : mCloud->events(since, {"frame"})) {
                acks += e["name"].asString() == "System.Ack" && e["json"]["payload"]["id"].asString() == id;
            }
            EXPECT_EQ(acks, 1) << id;
        }
    }
    // Seconds between two cloud events.
    static double Between(const Json::Value& first, const Json::Value& second) {
        return second["time"].asDouble() - first["time"].asDouble();
    }
    std::shared_ptr<yelm::Engine> Engine() { return mEngine.Get().lock(); }

    ScopedPipeDir mPipeDir;
    ScopedTempDir mDir;
    TestCloud* mCloud = nullptr;
    fake_account::FakeAccountService mService;
    std::atomic<int> mRefreshes{0};
    FakeConnectivity mConnectivity;
    NetworkEvent mNetwork{mConnectivity.Factory()};
    GuardedState<std::weak_ptr<yelm::Engine>> mEngine;
    GuardedState<std::vector<bool>> mStartResults;
    std::unique_ptr<YelmEngine> mHost;
    std::unique_ptr<kord::CPushManager> mManager;
    std::vector<std::unique_ptr<RecordingClient>> mClients;
};

// The first connection cannot be had within the start's deadline: the start reports failure, the connection
// keeps trying with the back-off and the service comes back by itself once the cloud does.
TEST_F(ConnectionFaults, AFailedFirstOpenIsRetriedUntilTheCloudRecovers) {
    struct Case {
        std::string name;
        Json::Value options;  // set until the first accepted upgrade is seen through
        int refusals;         // 503s before the cloud accepts
    };
    std::vector<Case> cases = {{"refusals beyond the deadline", Json::Value(), 4}};
    for (const TestCloud::ChallengeFault& fault : TestCloud::challengeFaults()) {
        cases.push_back({fault.name, fault.options, 0});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int64_t since = mCloud->lastSeq();
        if (c.refusals > 0) {
            ASSERT_TRUE(mCloud->queueUpgrade(TestCloud::refusal(503), c.refusals, "ws"));
        }
        if (!c.options.isNull()) {
            ASSERT_TRUE(mCloud->setOptions(c.options));
        }
        EXPECT_FALSE(SignIn()) << "the start keeps its failure";
        Json::Value last;
        int64_t retriesFrom = 0;  // the next accepted upgrade is looked for after this event
        if (c.refusals > 0) {
            Json::Value refused = Match("upgrade");
            refused["answer.status"] = 503;
            int64_t at = since;
            for (int i = 0; i < c.refusals; ++i) {
                last = mCloud->waitFor(refused, at, kWait);
                ASSERT_FALSE(last.isNull()) << i;
                at = last["seq"].asInt64();
            }
            retriesFrom = at;
        } else {
            Json::Value useless = mCloud->waitFor(Accepted(), since, kWait);
            ASSERT_FALSE(useless.isNull());
            Json::Value closed = Match("close");
            closed["conn"] = useless["conn"];
            last = mCloud->waitFor(closed, useless["seq"].asInt64(), kWait);
            ASSERT_FALSE(last.isNull()) << "the useless connection is dropped";
            EXPECT_LE(Between(useless, last), kConnectTimeoutSeconds + 2.0);
            ASSERT_TRUE(mCloud->resetScripts());
            // The cloud may log the next upgrade before it notices the dropped connection's end.
            retriesFrom = useless["seq"].asInt64();
        }
        Json::Value accepted = mCloud->waitFor(Accepted(), retriesFrom, kWait);
        ASSERT_FALSE(accepted.isNull()) << "no attempt after the start gave up";
        EXPECT_LE(Between(last, accepted), kMaxWaitSeconds + 1.5);
        ASSERT_FALSE(WaitUsable(last["seq"].asInt64()).isNull());
        ConnectClients();
        ExpectPushesDelivered(c.name);
    }
}

// A working connection breaks; the next one is had at once (or once the dead connection is noticed) and
// carries the pushes again.
TEST_F(ConnectionFaults, ABrokenConnectionComesBackAndCarriesThePushes) {
    Json::Value unanswered = Match("ping");
    unanswered["answered"] = false;
    const struct {
        const char* name;
        std::function<bool(TestCloud&)> fault;
        Json::Value mark;     // the cloud's event of the fault
        double backOnWithin;  // seconds from it to the next accepted upgrade
    } cases[] = {
        {"close 1000", [](TestCloud& c) { return c.closeConnection(1000); }, Match("close"), 2.5},
        {"close 1001", [](TestCloud& c) { return c.closeConnection(1001); }, Match("close"), 2.5},
        {"close 1011", [](TestCloud& c) { return c.closeConnection(1011); }, Match("close"), 2.5},
        {"close 4001", [](TestCloud& c) { return c.closeConnection(4001, "bye"); }, Match("close"), 2.5},
        {"tcp close", [](TestCloud& c) { return c.dropConnection(); }, Match("close"), 2.5},
        {"tcp reset", [](TestCloud& c) { return c.resetConnection(); }, Match("close"), 2.5},
        // A peer that vanished: no pong comes, and the client hangs up 5 s after the ping that got none.
        {"half-open",
         [](TestCloud& c) {
             Json::Value silent;
             silent["ignore_pings"] = true;
             return c.setOptions(silent);
         },
         unanswered, 5 + 2.5},
    };
    ASSERT_TRUE(SignIn());
    ASSERT_FALSE(WaitUsable(0).isNull());
    ConnectClients();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t since = mCloud->lastSeq();
        ASSERT_TRUE(c.fault(*mCloud));
        const Json::Value mark = mCloud->waitFor(c.mark, since, kWait);
        ASSERT_FALSE(mark.isNull());
        const Json::Value accepted = mCloud->waitFor(Accepted(), since, kWait);
        ASSERT_FALSE(accepted.isNull());
        ASSERT_TRUE(mCloud->resetScripts());
        EXPECT_LE(Between(mark, accepted), c.backOnWithin);
        ASSERT_FALSE(WaitUsable(accepted["seq"].asInt64()).isNull());
        ExpectPushesDelivered(c.name);
    }
}

// A later connection whose challenge is withheld, wrong or garbage is dropped at the handshake deadline and
// retried with the back-off until a challenge comes right.
TEST_F(ConnectionFaults, ALaterConnectionWithoutAGoodChallengeIsRetried) {
    ASSERT_TRUE(SignIn());
    ASSERT_FALSE(WaitUsable(0).isNull());
    ConnectClients();
    for (const TestCloud::ChallengeFault& c : TestCloud::challengeFaults()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mCloud->setOptions(c.options));
        const int64_t since = mCloud->lastSeq();
        ASSERT_TRUE(mCloud->closeConnection(1011));
        Json::Value useless = mCloud->waitFor(Accepted(), since, kWait);
        ASSERT_FALSE(useless.isNull());
        Json::Value closed = Match("close");
        closed["conn"] = useless["conn"];
        Json::Value dropped = mCloud->waitFor(closed, useless["seq"].asInt64(), kWait);
        ASSERT_FALSE(dropped.isNull());
        EXPECT_LE(Between(useless, dropped), kConnectTimeoutSeconds + 2.0);
        ASSERT_TRUE(mCloud->resetScripts());
        Json::Value accepted = mCloud->waitFor(Accepted(), dropped["seq"].asInt64(), kWait);
        ASSERT_FALSE(accepted.isNull());
        // The useless connection did not reset the attempt count: the retry waits 1 or 2 s, not none.
        EXPECT_GE(Between(dropped, accepted), 0.9);
        EXPECT_LE(Between(dropped, accepted), 2.0 + 1.0);
        ASSERT_FALSE(WaitUsable(accepted["seq"].asInt64()).isNull());
        ExpectPushesDelivered(std::string("later, ") + c.name);
    }
}

// Two refusals of the token: each retry presents a new access token from the account service.
TEST_F(ConnectionFaults, ARefusedTokenIsReplacedByTheAccountService) {
    ASSERT_TRUE(SignIn());
    ASSERT_FALSE(WaitUsable(0).isNull());
    ConnectClients();
    const int64_t since = mCloud->lastSeq();
    ASSERT_TRUE(mCloud->queueUpgrade(TestCloud::refusal(401, 40110018), 2, "ws"));
    ASSERT_TRUE(mCloud->closeConnection(1011));
    Json::Value accepted = mCloud->waitFor(Accepted(), since, kWait);
    ASSERT_FALSE(accepted.isNull());
    std::vector<std::string> presented;
    for (const Json::Value& e : mCloud->events(since, {"upgrade"})) {
        const std::string authorization = e["authorization"].asString();
        presented.push_back(authorization.substr(authorization.rfind(':') + 1));
    }
    EXPECT_EQ(presented, (std::vector<std::string>{kSignInToken, "AT-fresh-1", "AT-fresh-2"}));
    EXPECT_EQ(mRefreshes.load(), 2) << "one refresh per refusal";
    ASSERT_FALSE(WaitUsable(accepted["seq"].asInt64()).isNull());
    ExpectPushesDelivered("token");
}

// Events posted while a reconnection waits for a late challenge go out once, in order, after the
// acknowledgement; none is lost to the handshake.
TEST_F(ConnectionFaults, EventsPostedAcrossAReconnectionFollowTheAcknowledgement) {
    ASSERT_TRUE(SignIn());
    ASSERT_FALSE(WaitUsable(0).isNull());
    std::shared_ptr<yelm::Engine> engine = Engine();
    ASSERT_TRUE(engine);
    Json::Value late;
    late["challenge"]["delay_ms"] = 1500;
    ASSERT_TRUE(mCloud->setOptions(late));
    const int64_t since = mCloud->lastSeq();
    ASSERT_TRUE(mCloud->closeConnection(1001));
    ASSERT_FALSE(mCloud->waitFor(Accepted(), since, kWait).isNull());
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        auto payload = std::make_shared<yelm::Nlp::Request>();
        payload->query = "q" + std::to_string(i);
        std::shared_ptr<yelm::Event> event;
        ASSERT_TRUE(yelm::buildEvent(payload, "ev-" + std::to_string(i), event));
        EXPECT_TRUE(engine->postEvent(event));
        ids.push_back("ev-" + std::to_string(i));
    }
    Json::Value ack = WaitUsable(since);
    ASSERT_FALSE(ack.isNull());
    Json::Value lastEvent = FrameIn("Nlp.Request");
    lastEvent["json.header.id"] = ids.back();
    ASSERT_FALSE(mCloud->waitFor(lastEvent, since, kWait).isNull());
    // Let anything sent twice show up behind a push and its acknowledgement.
    ConnectClients();
    ExpectPushesDelivered("events");
    std::vector<std::string> sent;
    for (const Json::Value& e : mCloud->events(since, {"frame"})) {
        if (e["name"].asString() == "Nlp.Request") {
            sent.push_back(e["json"]["header"]["id"].asString());
            EXPECT_GT(e["seq"].asInt64(), ack["seq"].asInt64()) << "before the acknowledgement";
            EXPECT_EQ(e["conn"], ack["conn"]);
        }
    }
    EXPECT_EQ(sent, ids);
    engine.reset();
}

}  // namespace
