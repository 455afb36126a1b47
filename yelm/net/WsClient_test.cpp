// The long connection against the local test cloud (tools/testcloud): both modes, the challenge, the first
// frames, frames both ways, keep-alive, reconnection, the refusal rules, HTTP-DNS and the stops.
#include "yelm/net/WsClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/FakeStorageCapability.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/core/TrackInfo.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/LiteCryptInterceptor.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/net/WsClientEngineImpl.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Clk = std::chrono::steady_clock;

constexpr char kClientId[] = "client-1";
constexpr char kDeviceId[] = "device-1";
constexpr char kAuthorization[] = "DO-TOKEN-V1 app_id:client-1,scope_data:e30,access_token:test-token";
// An upper bound only: a wait returns as soon as its condition holds, so the 20 s are spent in
// full just when a test is about to fail.
const seconds kEventWait{20};

// Waits on a predicate under a mutex of its own; every recorder below is one.
class Waitable {
  public:
    // `ready` runs with `mutex` held, so it must read the guarded fields directly. Calling a
    // helper that locks the same mutex, such as connectedCount or receivedCount, would deadlock.
    // The result is the predicate's last value: false means that the timeout passed without it
    // becoming true.
    bool waitUntil(const std::function<bool()>& ready, milliseconds timeout = kEventWait) {
        std::unique_lock<std::mutex> lock(mutex);
        return cond.wait_for(lock, timeout, ready);
    }
    // The recorders call this with `mutex` held, after changing the data. A waiter therefore
    // cannot check the old data and then fall asleep after the notification.
    void notify() { cond.notify_all(); }
    std::mutex mutex;
    std::condition_variable cond;
};

// The callbacks are counted and the counts are not reset, so a test can wait for the n-th
// connection even if it has already happened when the wait starts.
class RecordingConnection : public ConnectionCapability, public Waitable {
  public:
    void onConnected() override {
        std::lock_guard<std::mutex> lock(mutex);
        ++connected;
        notify();
    }
    void onDisconnected() override {
        std::lock_guard<std::mutex> lock(mutex);
        ++disconnected;
        notify();
    }
    int getNetworkType() override { return 0; }
    void onLastPackageSend(const std::string&) override {}
    void getNetworkName(std::string&) override {}
    // The value comes back in the tracking record: the first test looks for a signal level of 3
    // there.
    int getWifiSignalLevel() override { return 3; }

    int connectedCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return connected;
    }
    // Waits (the predicates run under the mutex, so they read the counts directly).
    bool waitConnected(int count) {
        // The comparison is "at least", so a callback that arrives before the wait begins, or a
        // further one during it, does not make the wait hang.
        return waitUntil([&] { return connected >= count; });
    }
    bool waitDisconnected(int count, milliseconds timeout = kEventWait) {
        return waitUntil([&] { return disconnected >= count; }, timeout);
    }

    int connected = 0;     // GUARDED_BY(mutex)
    int disconnected = 0;  // GUARDED_BY(mutex)
};

// Hands out a fixed authorization header and notes how it was asked for. The lock is needed
// because the test changes the header and the error while the long-connection thread may be
// reading them.
class FakeProvider : public IAuthProvider {
  public:
    // Only tracked requests are noted. The services' getAuthorization below asks with needTrack
    // false, so its calls leave no entry and `mForced` holds the requests of the connection
    // attempts alone.
    std::string getAuthHeader(bool forceRefresh, bool needTrack) override {
        std::lock_guard<std::mutex> lock(mMutex);
        if (needTrack) {
            mForced.push_back(forceRefresh);
        }
        return mHeader;
    }
    // False with both outputs left untouched: this provider has no expiry to offer.
    bool getExpireAt(int64_t&, int64_t&) override { return false; }
    std::string getTokenKeyPrefix() override { return ""; }
    std::shared_ptr<YelmError> getLastError() override {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLastError;
    }
    // Returns a reference, which a lock could not protect after the return; `mTrack` is const and
    // complete from construction, so none is needed.
    const Json::Value& getTrackData() override { return mTrack; }

    void setHeader(const std::string& header) {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeader = header;
    }
    // Decides which error a failed open reports: with null the test sees code 40010006, with an
    // error set here it sees that error's own code.
    void setLastError(std::shared_ptr<YelmError> error) {
        std::lock_guard<std::mutex> lock(mMutex);
        mLastError = std::move(error);
    }
    // The force flag of each attempt's token request, oldest first.
    std::vector<bool> forced() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mForced;
    }

  private:
    std::mutex mMutex;
    std::string mHeader = kAuthorization;   // GUARDED_BY(mMutex)
    std::shared_ptr<YelmError> mLastError;  // GUARDED_BY(mMutex)
    std::vector<bool> mForced;              // GUARDED_BY(mMutex)
    const Json::Value mTrack = [] {
        Json::Value step;
        step["type"] = "gettoken";
        return step;
    }();
};

// Counts the tracking calls and shares its TrackInfo with the fake engine, so what the client
// records there can be read back through trackUpload. The counters are atomic because the client
// may call from its own thread while the test reads them.
class FakeTrackManager : public NullTrackManager {
  public:
    explicit FakeTrackManager(std::shared_ptr<TrackInfo> info) : mInfo(std::move(info)) {}
    std::shared_ptr<TrackInfo> getTrackInfo() override { return mInfo; }
    void trackEvent2(const std::shared_ptr<Event>&) override { ++events; }
    void trackData2() override { ++data; }
    void trackInstruction0(const std::shared_ptr<Instruction>&) override { ++instructions; }
    void trackTtsData(const std::string&) override { ++tts; }

    std::atomic<int> events{0};
    std::atomic<int> data{0};
    std::atomic<int> instructions{0};
    std::atomic<int> tts{0};

  private:
    std::shared_ptr<TrackInfo> mInfo;
};

// The engine as the long connection sees it, over fakes that record what reaches them.
class FakeWsClientEngine : public WsClientEngine, public Waitable {
  public:
    // HTTP-DNS is off unless a test turns it on, so attempts go directly to the test cloud's
    // address. The device id goes both into the client information, where the init event takes it
    // from, and into the tracking record.
    FakeWsClientEngine() {
        mConfig->setString(YelmConfig::Auth::CLIENT_ID, kClientId);
        mConfig->setBool(YelmConfig::Connection::ENABLE_HTTP_DNS, false);
        mClientInfo->device_id.emplace(std::string(kDeviceId));
        mTrackInfo = std::make_shared<TrackInfo>(mConfig, kDeviceId, 1);
        mTracking = std::make_unique<FakeTrackManager>(mTrackInfo);
    }

    std::shared_ptr<YelmConfig> config() override { return mConfig; }
    Clock& clock() override { return *Clock::system(); }
    // Just storage and connection exist here; any other name gives null, as the interface allows.
    // Both are public members, so a test can fill the storage before the client starts and read it
    // afterwards.
    std::shared_ptr<Capability> capability(const std::string& name) override {
        if (name == StorageCapability::NAME) {
            return storage;
        }
        if (name == ConnectionCapability::NAME) {
            return connection;
        }
        return nullptr;
    }
    std::shared_ptr<IAuthProvider> authProvider() override { return provider; }
    // Gives a different id on each call in the 32-digit form that the first test checks in the
    // Client-Connection-Id header.
    std::string genUUID() override {
        std::string id;
        CodecUtils::randomText(32, id);
        return id;
    }
    std::shared_ptr<Settings::ClientInfo> clientInfo() override { return mClientInfo; }
    int32_t versionCode() override { return 2000063; }
    std::string versionLine() override { return "Engine version=2.0.63, commit=0, spec version=0.0.347"; }
    void postInstruction(const std::shared_ptr<WsData>& data) override {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(data);
        notify();
    }
    void postError(const std::shared_ptr<YelmError>& error) override {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(error);
        notify();
    }
    void removeUnfinishedAsr() override { ++unfinishedAsrRemoved; }
    std::string getSpeechEventId() override { return "speech-1"; }
    ITrackManager* trackManager() override { return mTracking.get(); }
    // The callbacks capture this object by plain pointer, so whatever is made with the services
    // must be gone before the fake is. The fixture's TearDown keeps to that by destroying the
    // client first.
    EngineServices services() override {
        EngineServices s;
        s.config = mConfig;
        s.getCapability = [this](const std::string& name) { return capability(name); };
        s.authType = 1;
        s.deviceId = kDeviceId;
        // The job is only noted, not run: no address is fetched, and a test can check that the
        // client asked for one. The key job below works the same way.
        s.addHttpDnsJob = [this](const std::string& url) {
            std::lock_guard<std::mutex> lock(mutex);
            httpDnsJobs.push_back(url);
        };
        // Not forced and not tracked, so this request does not show up among the attempts that
        // FakeProvider lists.
        s.getAuthorization = [this] { return provider->getAuthHeader(false, false); };
        s.addRefreshRsaKeyJob = [this](const std::string& url) {
            std::lock_guard<std::mutex> lock(mutex);
            rsaKeyJobs.push_back(url);
        };
        return s;
    }
    void runAsEngineThread(const std::function<void()>& body) override { body(); }

    std::vector<std::shared_ptr<WsData>> receivedCopy() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    size_t receivedCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return received.size();
    }
    std::string trackUpload() { return mTrackInfo->collectFinished(false); }

    std::shared_ptr<testing::FakeStorageCapability> storage =
        std::make_shared<testing::FakeStorageCapability>();
    std::shared_ptr<RecordingConnection> connection = std::make_shared<RecordingConnection>();
    std::shared_ptr<FakeProvider> provider = std::make_shared<FakeProvider>();
    // Atomic rather than guarded, and it wakes nobody; tests read it after waiting for another
    // event of the same reconnection.
    std::atomic<int> unfinishedAsrRemoved{0};
    // GUARDED_BY(mutex):
    std::vector<std::shared_ptr<WsData>> received;
    std::vector<std::shared_ptr<YelmError>> errors;
    std::vector<std::string> httpDnsJobs;
    std::vector<std::string> rsaKeyJobs;

  private:
    std::shared_ptr<YelmConfig> mConfig = std::make_shared<YelmConfig>();
    std::shared_ptr<Settings::ClientInfo> mClientInfo = std::make_shared<Settings::ClientInfo>();
    std::shared_ptr<TrackInfo> mTrackInfo;
    std::unique_ptr<FakeTrackManager> mTracking;
};

// Collects the engine's log lines (debug and up) and wakes whoever waits for one.
class WaitableLog : public Waitable {
  public:
    // The old level is saved in the initialiser list, before the body raises it. The hook is set
    // in the body, when `mLines` already exists, because lines from other threads may arrive from
    // that moment on.
    WaitableLog() : mSink(std::make_shared<Sink>(this)), mPreviousLevel(Logger::getLevel()) {
        Logger::setLevel(Logger::DEBUG_LEVEL);
        Logger::setHooker(mSink);
    }
    // The sink points back at this object, so it is unhooked before the members are destroyed;
    // then the former level is restored for the tests that follow.
    ~WaitableLog() {
        Logger::setHooker(nullptr);
        Logger::setLevel(mPreviousLevel);
    }
    bool contains(const std::string& fragment) {
        std::lock_guard<std::mutex> lock(mutex);
        return containsLocked(fragment);
    }
    // Searches everything logged since construction, so a line that is already there ends the wait
    // at once. To wait for a new occurrence the fragment has to be unique, like "mConnectCount=2"
    // and "mConnectCount=3" in the back-off test.
    bool waitFor(const std::string& fragment, milliseconds timeout = kEventWait) {
        return waitUntil([&] { return containsLocked(fragment); }, timeout);
    }
    // The first line holding the fragment.
    std::string line(const std::string& fragment) {
        // An empty string means that no line held the fragment, so callers wait for the line
        // first.
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& l : mLines) {
            if (l.find(fragment) != std::string::npos) {
                return l;
            }
        }
        return std::string();
    }

  private:
    // All four levels end in the same list, in order of arrival, so a test need not know at which
    // level a line is logged.
    struct Sink final : LoggerHooker {
        explicit Sink(WaitableLog* owner) : owner(owner) {}
        void info(const char* line) override { owner->add(line); }
        void debug(const char* line) override { owner->add(line); }
        void warn(const char* line) override { owner->add(line); }
        void error(const char* line) override { owner->add(line); }
        WaitableLog* owner;
    };
    void add(const char* line) {
        std::lock_guard<std::mutex> lock(mutex);
        mLines.emplace_back(line);
        notify();
    }
    // The caller must hold `mutex`. It is separate from contains because waitFor's predicate
    // already runs under the lock and could not take it again.
    bool containsLocked(const std::string& fragment) {
        for (const std::string& l : mLines) {
            if (l.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::shared_ptr<Sink> mSink;
    int mPreviousLevel;
    std::vector<std::string> mLines;  // GUARDED_BY(mutex)
};

// The outcome of the read is not passed on: the tests take an empty string to mean that there is
// no record.
std::string stored(testing::FakeStorageCapability& storage, const std::string& key) {
    std::string value;
    storage.read(key, value);
    return value;
}

// `headers` is a list of [name, value] pairs. The name must match in case too, and the first match
// wins. The marker for a missing header differs from the empty string, so a header sent with an
// empty value still counts as present.
std::string header(const Json::Value& upgrade, const std::string& name) {
    for (const Json::Value& pair : upgrade["headers"]) {
        if (pair[0].asString() == name) {
            return pair[1].asString();
        }
    }
    return "<absent>";
}

bool hasHeader(const Json::Value& upgrade, const std::string& name) {
    return header(upgrade, name) != "<absent>";
}

// Builds the pattern for an upgrade request to the long-access path. Without a mode the pattern
// leaves the mode open, so it fits both "ws" and "wss".
Json::Value upgradeMatch(const char* mode = nullptr) {
    Json::Value m;
    m["type"] = "upgrade";
    m["path"] = "/speech/v1.0/longaccess";
    if (mode) {
        m["mode"] = mode;
    }
    return m;
}

// Directions are the cloud's: "in" is a frame that the client sent.
Json::Value frameIn(const char* name) {
    Json::Value m;
    m["type"] = "frame";
    m["dir"] = "in";
    m["name"] = name;
    return m;
}

// Gives each test its own fake engine, so stored records, counts and noted calls start empty,
// while the test cloud is shared. Tests set the configuration and the stored records first, then
// call make and open.
class WsClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        YELM_REQUIRE_TEST_CLOUD(testCloud);
        cloud = testCloud;
        engine = std::make_shared<FakeWsClientEngine>();
    }
    void TearDown() override {
        client.reset();  // stops the thread before the engine's fakes go
    }
    // The new client is built before the assignment destroys the old one. A test that needs the
    // old thread ended first, such as the refusal test, resets `client` itself.
    WsClient& make() {
        client = std::make_unique<WsClient>(engine);
        return *client;
    }
    // Selects wss by configuration, and tests call it before make. switchToWssMode, by contrast,
    // is a call on the client that also stores an expiry time.
    void useWss() { engine->config()->setBool(YelmConfig::Connection::ENABLE_LITE_CRYPT, false); }
    // `since` is a position in the cloud's event sequence. Take it with lastSeq before the action
    // under test: taken afterwards, the event may already lie behind it, and a much older position
    // could match an earlier connection. After a timeout the result is a null value, hence the
    // isNull checks.
    Json::Value waitFor(const Json::Value& match, int64_t since, milliseconds timeout = kEventWait) {
        return cloud->waitFor(match, since, timeout);
    }
    // The next accepted long-access upgrade after since.
    Json::Value waitAccepted(int64_t since, const char* mode = nullptr) {
        Json::Value m = upgradeMatch(mode);
        // 101 is the HTTP status for switching protocols, so refused upgrades do not match. The
        // dotted key reaches into the event's `answer` object.
        m["answer.status"] = 101;
        return waitFor(m, since);
    }

    TestCloud* cloud = nullptr;
    std::shared_ptr<FakeWsClientEngine> engine;
    std::unique_ptr<WsClient> client;
};

TEST_F(WsClientTest, WssSendsTheInitEventFirstWithPlainHeaders) {
    WsClient& ws = make();
    ws.switchToWssMode();
    const int64_t since = cloud->lastSeq();
    ASSERT_TRUE(ws.open());
    EXPECT_TRUE(ws.isConnected());
    EXPECT_EQ(engine->connection->connectedCount(), 1);
    // The record is in seconds while the clock gives milliseconds, hence the division by 1000. The
    // 30 s of tolerance cover the time between the switch and this check.
    const int64_t expireAt = std::stoll(stored(*engine->storage, StorageKeys::WSS_EXPIRE_AT));
    EXPECT_NEAR(expireAt, engine->clock().nowMs() / 1000 + WssMode::kWssModeSeconds, 30);

    Json::Value upgrade = waitAccepted(since, "wss");
    ASSERT_FALSE(upgrade.isNull());
    EXPECT_EQ(header(upgrade, "Authorization"), kAuthorization);
    // No ping interval is set in the fake's configuration, so this is the default; the keep-alive
    // test sets 1 and finds "1" here.
    EXPECT_EQ(header(upgrade, "Heartbeat-Client"), "90");
    EXPECT_TRUE(std::regex_match(header(upgrade, "Client-Connection-Id"), std::regex("[0-9a-f]{32}")));
    // Date and Content-Type belong to the plain ws mode, where the next test finds them; in wss
    // mode they must stay away, as must the encryption headers.
    for (const char* absent : {"Date", "Content-Type", "YELM-Encryption-Key", "YELM-Encryption-Token",
                               "Origin", "Sec-WebSocket-Protocol", "User-Agent"}) {
        EXPECT_FALSE(hasHeader(upgrade, absent)) << absent;
    }
    // The engine's own headers in ascending byte order.
    std::vector<std::string> own;
    // `header_lines` is walked as a list because the order is what matters. rfind with position 0
    // is a test for a prefix, and lines that begin with none of the three names are passed over,
    // so other headers may stand between them.
    for (const Json::Value& line : upgrade["header_lines"]) {
        const std::string text = line.asString();
        for (const char* name : {"Authorization:", "Client-Connection-Id:", "Heartbeat-Client:"}) {
            if (text.rfind(name, 0) == 0) {
                own.push_back(name);
            }
        }
    }
    EXPECT_EQ(own,
              (std::vector<std::string>{"Authorization:", "Client-Connection-Id:", "Heartbeat-Client:"}));

    // The pattern names no event, so it finds the first frame of any kind that the client sent.
    // Waiting for Settings.GlobalConfig by name would also succeed if something else had gone out
    // before it.
    Json::Value anyIn;
    anyIn["type"] = "frame";
    anyIn["dir"] = "in";
    Json::Value first = waitFor(anyIn, since);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first["name"].asString(), "Settings.GlobalConfig");
    EXPECT_EQ(first["json"]["payload"]["sdk"]["version"].asInt(), 2000063);
    EXPECT_EQ(first["json"]["payload"]["client_info"]["device_id"].asString(), kDeviceId);

    // The attempt's tracking record is finished at establishment in this mode.
    const std::string upload = engine->trackUpload();
    EXPECT_NE(upload.find("\"request.id\":\"ws_connect_"), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"sdk.connect.result\":\"success\""), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"network.wifi.signal.level\":3"), std::string::npos) << upload;
}

TEST_F(WsClientTest, PlainWsCountsAsUpOnlyOnceTheChallengeIsAnswered) {
    Json::Value options;
    // Holds the challenge back for 1.5 s, so that the accepted upgrade and the answered challenge
    // are clearly separate moments.
    options["challenge"]["delay_ms"] = 1500;
    ASSERT_TRUE(cloud->setOptions(options));
    WsClient& ws = make();
    const int64_t since = cloud->lastSeq();
    ASSERT_TRUE(ws.open());

    Json::Value upgrade = waitAccepted(since, "ws");
    ASSERT_FALSE(upgrade.isNull());
    EXPECT_EQ(upgrade["authorization"].asString(), kAuthorization);
    EXPECT_EQ(upgrade["encryption"]["source"].asString(), "key");
    EXPECT_TRUE(upgrade["encryption"]["crc_ok"].asBool());
    EXPECT_EQ(upgrade["encryption"]["key_id"].asString(), cloud->defaultKeyId());
    EXPECT_EQ(header(upgrade, "Content-Type"), "application/json");
    EXPECT_TRUE(hasHeader(upgrade, "Date"));
    {
        // No valid key was stored: the default one went out and the key job was queued.
        std::lock_guard<std::mutex> lock(engine->mutex);
        // The lock ends with this block: the client's thread needs the same mutex to note its
        // calls, so it must not be held across the waits that follow.
        EXPECT_EQ(engine->rsaKeyJobs.size(), 1u);
    }

    // By the time open returned, the acknowledgement had gone out first and the init event after it.
    Json::Value ack;
    ack["type"] = "challenge_ack";
    Json::Value ackEvent = waitFor(ack, since);
    ASSERT_FALSE(ackEvent.isNull());
    EXPECT_TRUE(ackEvent["ok"].asBool());
    // This is a snapshot, not a wait. The acknowledgement was awaited above, so the list already
    // holds at least that frame.
    Json::Value frames = cloud->events(since, {"frame"});
    std::vector<std::string> in;
    for (const Json::Value& frame : frames) {
        if (frame["dir"].asString() == "in") {
            EXPECT_TRUE(frame["decrypt_ok"].asBool());
            in.push_back(frame["name"].asString());
        }
    }
    ASSERT_GE(in.size(), 1u);
    EXPECT_EQ(in[0], "Settings.ConnectionChallengeAck");
    // The search starts at the acknowledgement's own sequence number, so an init event sent before
    // it would not be found and the check would fail.
    ASSERT_FALSE(waitFor(frameIn("Settings.GlobalConfig"), ackEvent["seq"].asInt64()).isNull());

    // The challenge's token serves the next connection instead of the key.
    const int64_t again = cloud->lastSeq();
    ws.reconnect();
    Json::Value next = waitAccepted(again, "ws");
    ASSERT_FALSE(next.isNull());
    // The working connection ended, and the host heard of it and of the new one.
    EXPECT_TRUE(engine->connection->waitDisconnected(1));
    EXPECT_TRUE(engine->connection->waitConnected(2));
    // The stored token takes the place of the encrypted key, so the key header must be gone as
    // well.
    EXPECT_EQ(next["encryption"]["source"].asString(), "token");
    EXPECT_FALSE(hasHeader(next, "YELM-Encryption-Key"));
    ASSERT_FALSE(waitFor(frameIn("Settings.GlobalConfig"), again).isNull());
}

// Runs its tests once per mode; the parameter is true for wss and false for ws with its own
// encryption.
class WsClientFramesTest : public WsClientTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WsClientFramesTest, FramesTravelBothWays) {
    const bool wss = GetParam();
    if (wss) {
        useWss();
    }
    WsClient& ws = make();
    const int64_t since = cloud->lastSeq();
    ASSERT_TRUE(ws.open());
    ASSERT_FALSE(waitFor(frameIn("Settings.GlobalConfig"), since).isNull());

    // Out: one event, one audio frame; an empty audio frame is skipped.
    const std::string event =
        R"({"header":{"id":"e-1","name":"Request","namespace":"Nlp"},"payload":{"query":"hi"}})";
    // Sent first on purpose: had the empty frame gone out, it would be the first binary frame the
    // cloud saw, and the comparison with the encoded audio below would fail.
    ws.send(WsData::fromBinary(std::make_shared<const std::vector<uint8_t>>()));
    ws.send(WsData::fromText(std::make_shared<const std::string>(event)));
    // Contains 0 and 255, so audio that was cut at a zero byte or treated as text would not come
    // through intact.
    const std::vector<uint8_t> audio = {1, 2, 3, 0, 255, 16, 17};
    ws.send(WsData::fromBinary(std::make_shared<const std::vector<uint8_t>>(audio)));
    Json::Value sent = waitFor(frameIn("Nlp.Request"), since);
    ASSERT_FALSE(sent.isNull());
    EXPECT_EQ(sent["text"].asString(), event);
    Json::Value binaryIn;
    binaryIn["type"] = "frame";
    binaryIn["dir"] = "in";
    binaryIn["opcode"] = "binary";
    Json::Value sentAudio = waitFor(binaryIn, since);
    ASSERT_FALSE(sentAudio.isNull());
    std::vector<uint8_t> decoded;
    const std::string b64 = sentAudio["binary_b64"].asString();
    // The seven bytes in base64: 1, 2, 3 give "AQID"; 0, 255, 16 give "AP8Q"; the single 17 left
    // over gives "EQ==".
    ASSERT_EQ(b64, "AQIDAP8QEQ==");
    EXPECT_TRUE(sentAudio["decrypt_ok"].asBool());
    // The text event must have been reported to the tracker too. The cast holds because this
    // fake's trackManager returns its FakeTrackManager.
    EXPECT_GE(
        engine->trackManager() ? static_cast<FakeTrackManager*>(engine->trackManager())->events.load() : 0,
        1);

    // In: an instruction, the same in three fragments, and audio.
    const std::string push =
        R"({"header":{"dialog_id":"d1","id":"i1","name":"Push","namespace":"General"},"payload":{"instructions":[]}})";
    ASSERT_TRUE(cloud->sendText(push));
    // The last argument is the number of fragments. The client must join them and hand on a single
    // text.
    ASSERT_TRUE(cloud->sendText(push, 0, false, 3));
    ASSERT_TRUE(cloud->sendBinary(audio));
    // The wait accepts three or more, and the check after the copy demands exactly three.
    // Fragments handed on one by one would already spoil the count or the comparison of the second
    // text.
    ASSERT_TRUE(engine->waitUntil([&] { return engine->received.size() >= 3; }));
    auto received = engine->receivedCopy();
    ASSERT_EQ(received.size(), 3u);
    ASSERT_EQ(received[0]->type, WsDataType::TEXT);
    EXPECT_EQ(*received[0]->text, push);
    ASSERT_EQ(received[1]->type, WsDataType::TEXT);
    EXPECT_EQ(*received[1]->text, push);
    ASSERT_EQ(received[2]->type, WsDataType::BINARY);
    EXPECT_EQ(*received[2]->binary, audio);

    ws.close();
    EXPECT_FALSE(ws.isConnected());
    // Capturing starts after the close, so the line found below can only come from the send that
    // follows.
    testing::TestLogCapture capture;
    ws.send(WsData::fromText(std::make_shared<const std::string>(event)));
    EXPECT_TRUE(capture.contains("send: drop data when disconnected"));
}

INSTANTIATE_TEST_SUITE_P(Modes, WsClientFramesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs "ws" and "wss", so a failure shows its mode.
                             return info.param ? "wss" : "ws";
                         });

TEST_F(WsClientTest, PlainWsDropsFramesThatDoNotDecryptAndWaitsForTheChallenge) {
    Json::Value options;
    // The preface goes out ahead of the challenge. The client must log it as a failed handshake
    // and go on waiting, so that open still succeeds when the real challenge arrives 300 ms later.
    options["challenge"]["preface"].append(
        R"({"header":{"namespace":"General","name":"Push","id":"x"},"payload":{}})");
    options["challenge"]["delay_ms"] = 300;
    ASSERT_TRUE(cloud->setOptions(options));
    testing::TestLogCapture capture;
    WsClient& ws = make();
    const int64_t since = cloud->lastSeq();
    ASSERT_TRUE(ws.open());
    EXPECT_TRUE(capture.contains("readFinal:handshake failed"));
    // A frame that does not decrypt under the connection's key is dropped, not handed on.
    const std::string push =
        R"({"header":{"id":"i1","name":"Push","namespace":"General"},"payload":{"instructions":[]}})";
    // The raw frame is sent before the good one on the same connection. Frames arrive in order, so
    // once the good one is here the raw one has been dealt with, and a count of 1 shows that it
    // was dropped.
    ASSERT_TRUE(cloud->sendText("not encrypted", 0, /*raw=*/true));
    ASSERT_TRUE(cloud->sendText(push));
    ASSERT_TRUE(engine->waitUntil([&] { return !engine->received.empty(); }));
    auto received = engine->receivedCopy();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(*received[0]->text, push);
    EXPECT_FALSE(waitFor(frameIn("Settings.GlobalConfig"), since).isNull());
}

TEST_F(WsClientTest, PingsAreAnsweredAndASilentPeerIsDropped) {
    useWss();
    // With the automatic interval off, the configured 1 s applies, as the heartbeat header
    // confirms; the default of 90 s would make the test far too slow.
    engine->config()->setBool(YelmConfig::Connection::ENABLE_AUTO_PING_INTERVAL, false);
    engine->config()->setInt(YelmConfig::Connection::PING_INTERVAL, 1);
    WaitableLog capture;
    WsClient& ws = make();
    const int64_t since = cloud->lastSeq();
    ASSERT_TRUE(ws.open());
    Json::Value upgrade = waitAccepted(since);
    EXPECT_EQ(header(upgrade, "Heartbeat-Client"), "1");
    // Both ends are checked: the cloud reports a ping that it answered, and the client's log shows
    // that the PONG came in.
    Json::Value ping;
    ping["type"] = "ping";
    ping["answered"] = true;
    ASSERT_FALSE(waitFor(ping, since).isNull());
    ASSERT_TRUE(capture.waitFor("LWS_CALLBACK_CLIENT_RECEIVE_PONG"));

    // Without PONGs the library hangs up 5 s after the ping is due, and the connection comes back at once.
    Json::Value ignore;
    ignore["ignore_pings"] = true;
    // Taken before the pings are ignored, so the upgrade found later must belong to the new
    // connection.
    const int64_t quiet = cloud->lastSeq();
    ASSERT_TRUE(cloud->setOptions(ignore));
    // A ping falls due after 1 s and the hang-up follows 5 s later, so 30 s leave ample room.
    ASSERT_TRUE(engine->connection->waitDisconnected(1, seconds(30)));
    Json::Value reconnected = waitAccepted(quiet);
    EXPECT_FALSE(reconnected.isNull());
}

TEST_F(WsClientTest, AServerCloseReconnectsAtOnceAndNotifiesTheHost) {
    useWss();
    testing::TestLogCapture capture;
    WsClient& ws = make();
    ASSERT_TRUE(ws.open());
    // The first round closes the connection with code 1000, the second drops it; both must have
    // the same effect on the host.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const int64_t since = cloud->lastSeq();
        if (round == 1) {
            ASSERT_TRUE(cloud->closeConnection(1000));
        } else {
            ASSERT_TRUE(cloud->dropConnection());
        }
        ASSERT_TRUE(engine->connection->waitDisconnected(round));
        ASSERT_FALSE(waitAccepted(since).isNull());
        // A reconnection notifies the host itself and drops the audio of an unfinished recognition.
        ASSERT_TRUE(engine->connection->waitConnected(round + 1));
        EXPECT_EQ(engine->unfinishedAsrRemoved.load(), round);
        ASSERT_FALSE(waitFor(frameIn("Settings.GlobalConfig"), since).isNull());
    }
    EXPECT_TRUE(capture.contains("LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: code=1000"));
    EXPECT_TRUE(capture.contains("wait time=0s before reconnection"));
}

TEST_F(WsClientTest, ThreeShortLivesLowerThePingInterval) {
    useWss();
    WsClient& ws = make();
    int64_t since = cloud->lastSeq();
    ASSERT_TRUE(ws.open());
    // Three lives are cut short. The upgrades after the first and second still announce 90, and
    // the one after the third announces 75.
    for (int i = 0; i < 3; ++i) {
        // Waits for the init event before dropping, so each of these lives was a connection in
        // full use and not a failed attempt.
        ASSERT_FALSE(waitFor(frameIn("Settings.GlobalConfig"), since).isNull());
        since = cloud->lastSeq();
        ASSERT_TRUE(cloud->dropConnection());
        Json::Value upgrade = waitAccepted(since);
        ASSERT_FALSE(upgrade.isNull());
        EXPECT_EQ(header(upgrade, "Heartbeat-Client"), i < 2 ? "90" : "75") << i;
    }
}

// A refusal of a reconnection, and what the attempt after it shows.
struct RefusalRow {
    const char* name;
    // A function rather than a value, so that each answer is built only when its row is played.
    std::function<Json::Value()> answer;
    bool forced;   // the next attempt forces a token refresh
    bool aesKept;  // the stored token still serves (encryption source "token")
    bool rsaKept;  // the stored public key record is still there
    const char* nextMode;
};

TEST_F(WsClientTest, EachRefusalHasItsEffectOnTheNextAttempt) {
    // The 401 rows show how finely the reaction is divided. 40110018 costs the stored token,
    // 40110020 and 40110021 the public key record, and 40110022 both, plus a change to wss. A
    // header that is not JSON costs both, and no header at all costs neither. Each 401 forces a
    // token refresh. 500 drops both records without forcing one, while the remaining rows keep
    // them.
    const RefusalRow rows[] = {
        {"401 aes", [] { return TestCloud::refusal(401, 40110018); }, true, false, true, "ws"},
        {"401 rsa unknown", [] { return TestCloud::refusal(401, 40110020); }, true, true, false, "ws"},
        {"401 rsa invalid", [] { return TestCloud::refusal(401, 40110021); }, true, true, false, "ws"},
        {"401 switch", [] { return TestCloud::refusal(401, 40110022); }, true, false, false, "wss"},
        {"401 not json",
         [] {
             Json::Value a = TestCloud::refusal(401);
             a["www_authenticate"] = "Bearer realm=cloud";
             return a;
         },
         true, false, false, "ws"},
        {"401 no header", [] { return TestCloud::refusal(401); }, true, true, true, "ws"},
        {"500", [] { return TestCloud::refusal(500); }, false, false, false, "ws"},
        {"426", [] { return TestCloud::refusal(426); }, false, true, true, "wss"},
        {"429", [] { return TestCloud::refusal(429); }, false, true, true, "ws"},
        {"503", [] { return TestCloud::refusal(503); }, false, true, true, "ws"},
        {"no Connection", [] { return TestCloud::malformedSwitch({"Connection"}); }, false, true, true,
         "wss"},
        {"closed", [] { return TestCloud::action("close"); }, false, true, true, "ws"},
    };
    // With the constants above this gives "client-1_device-1_DO-TOKEN-V1_rsa_key_info". It must
    // equal the key the client uses, otherwise the record put in below would go unnoticed.
    const std::string rsaRecord = std::string(kClientId) + "_" + kDeviceId + "_DO-TOKEN-V1_rsa_key_info";
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Ends the previous row's client before its engine is replaced. The new engine brings
        // empty storage and an empty list of token requests, so no row sees the effects of
        // another.
        client.reset();
        engine = std::make_shared<FakeWsClientEngine>();
        // A public key record the cloud accepts (its default key), valid for a day.
        Json::Value rsa;
        rsa["key_id"] = LiteCryptInterceptor::defaultRsaKeyId();
        rsa["public_key"] = LiteCryptInterceptor::defaultRsaPublicKey();
        // This expiry is in milliseconds: 86400000 ms are 24 hours. The HTTP-DNS record in a later
        // test counts in seconds.
        rsa["expire_at"] = static_cast<Json::Int64>(engine->clock().nowMs() + 86400000LL);
        std::string rsaText;
        TextUtils::json2text(rsa, rsaText);
        engine->storage->values[rsaRecord] = rsaText;

        WsClient& ws = make();
        ASSERT_TRUE(ws.open());  // a token is issued and stored
        // Queued only after open has succeeded, for a single ws upgrade, so it hits the
        // reconnection and not the first connection.
        ASSERT_TRUE(cloud->queueUpgrade(row.answer(), 1, "ws"));
        const int64_t since = cloud->lastSeq();
        ws.reconnect();
        Json::Value refused = waitFor(upgradeMatch("ws"), since);
        ASSERT_FALSE(refused.isNull());
        // Makes sure that the upgrade found was given the queued answer; otherwise the row would
        // prove nothing.
        ASSERT_FALSE(refused["scripted"].isNull());
        Json::Value next = waitAccepted(refused["seq"].asInt64());
        ASSERT_FALSE(next.isNull());
        EXPECT_EQ(next["mode"].asString(), row.nextMode);
        const std::vector<bool> forced = engine->provider->forced();
        // At least three tracked requests: open, the refused attempt and the one after it. For a
        // 401 the list ends in false, true; for a 503 it ends in false, false. Counting from the
        // back picks the right two.
        ASSERT_GE(forced.size(), 3u);
        EXPECT_FALSE(forced[forced.size() - 2]);  // the refused attempt itself
        EXPECT_EQ(forced.back(), row.forced);
        if (std::string(row.nextMode) == "ws") {
            // Only a ws upgrade shows where its key came from, so `aesKept` is checked in these
            // rows alone. In the rows that end in wss, the stored expiry shows instead that the
            // switch was recorded.
            EXPECT_EQ(next["encryption"]["source"].asString(), row.aesKept ? "token" : "key");
        } else {
            EXPECT_FALSE(stored(*engine->storage, StorageKeys::WSS_EXPIRE_AT).empty());
        }
        EXPECT_EQ(!stored(*engine->storage, rsaRecord).empty(), row.rsaKept);
    }
}

// The client is already in wss mode, so the code that switches modes elsewhere changes nothing
// here. Open still succeeds, because the second attempt falls within the same call.
TEST_F(WsClientTest, AFirstAttemptRefusedInWssModeOnlyForcesTheRefresh) {
    useWss();
    ASSERT_TRUE(cloud->queueUpgrade(TestCloud::refusal(401, 40110022), 1, "wss"));
    WsClient& ws = make();
    const int64_t since = cloud->lastSeq();
    ASSERT_TRUE(ws.open());
    EXPECT_FALSE(waitAccepted(since, "wss").isNull());
    // An exact comparison: two attempts were made, the refused one without force and the
    // successful one with it.
    EXPECT_EQ(engine->provider->forced(), (std::vector<bool>{false, true}));
}

TEST_F(WsClientTest, ReconnectEndsABackoffAndCloseReturnsPromptly) {
    useWss();
    WaitableLog capture;
    WsClient& ws = make();
    ASSERT_TRUE(ws.open());
    // Ten refusals are more than the test uses up, so no attempt succeeds by accident and the
    // back-off keeps growing.
    ASSERT_TRUE(cloud->queueUpgrade(TestCloud::refusal(503), 10, "wss"));
    int64_t since = cloud->lastSeq();
    ws.reconnect();
    Json::Value refused = upgradeMatch();
    refused["answer.status"] = 503;
    // Immediately, then after 1 or 2 s.
    for (int i = 0; i < 2; ++i) {
        Json::Value event = waitFor(refused, since);
        ASSERT_FALSE(event.isNull()) << i;
        // Moving on to the refusal just found makes the next wait look for a later one.
        since = event["seq"].asInt64();
    }
    // Now in a wait of 3 to 6 s: a reconnect ends it at once.
    ASSERT_TRUE(capture.waitFor("mConnectCount=2"));
    const auto asked = Clk::now();
    ws.reconnect();
    ASSERT_FALSE(waitFor(refused, since).isNull());
    // The limit lies below the shortest possible wait of 3 s, so an attempt this early can only
    // come from the reconnect.
    EXPECT_LT(Clk::now() - asked, milliseconds(2500));

    // The next wait is 7 to 14 s; a close ends it and returns once the thread has ended.
    ASSERT_TRUE(capture.waitFor("mConnectCount=3"));
    std::smatch m;
    const std::string line = capture.line("mConnectCount=3");
    // The wait is chosen at random within a range, so it is read from the log and checked against
    // both ends. The ranges so far were 1 to 2, 3 to 6 and now 7 to 14: each upper end is twice
    // the lower.
    ASSERT_TRUE(std::regex_search(line, m, std::regex("wait time=([0-9]+)s")));
    EXPECT_GE(std::stoi(m[1]), 7);
    EXPECT_LE(std::stoi(m[1]), 14);
    const auto closing = Clk::now();
    ws.close();
    // Well below the 7 s that the wait lasts at least, so close cannot simply have sat it out.
    EXPECT_LT(Clk::now() - closing, milliseconds(3000));
    EXPECT_TRUE(capture.contains("wsLoop: end"));
}

TEST_F(WsClientTest, KeepAliveTypeOneWaitsForAReconnect) {
    useWss();
    engine->config()->setInt(YelmConfig::Connection::KEEP_ALIVE_TYPE, 1);
    WsClient& ws = make();
    ASSERT_TRUE(ws.open());
    int64_t since = cloud->lastSeq();
    // The event manager's idle check ends the connection this way.
    ws.disconnect();
    ASSERT_TRUE(engine->connection->waitDisconnected(1));
    // Proves an absence, so the full 2 s pass whenever the test succeeds. The other tests
    // reconnect at once after a connection that worked, so an unwanted attempt would show up in
    // that time.
    EXPECT_TRUE(waitFor(upgradeMatch(), since, milliseconds(2000)).isNull());
    EXPECT_FALSE(ws.isConnected());
    ws.reconnect();
    // The old position can be used again, since the check above found no upgrade after it.
    EXPECT_FALSE(waitAccepted(since).isNull());
}

TEST_F(WsClientTest, ASilentCloudMakesOpenFailWithTheProvidersErrorAndTheRetriesGoOn) {
    Json::Value options;
    // The cloud accepts the upgrade but sends no challenge, so the connection exists without
    // becoming usable.
    options["challenge"]["send"] = false;
    ASSERT_TRUE(cloud->setOptions(options));
    // Open waits for this time before it fails; 2 s keep the test short.
    engine->config()->setInt(YelmConfig::Connection::CONNECT_TIMEOUT, 2);
    WsClient& ws = make();
    const int64_t since = cloud->lastSeq();
    EXPECT_FALSE(ws.open());
    EXPECT_FALSE(ws.isUsable());
    {
        std::lock_guard<std::mutex> lock(engine->mutex);
        ASSERT_EQ(engine->errors.size(), 1u);
        // The provider has no error at this point, so the general connection error is reported.
        EXPECT_EQ(engine->errors[0]->code, 40010006);
        EXPECT_EQ(engine->errors[0]->message, "sdk connect failed");
    }
    // The useless connection is dropped and the next attempt follows the back-off; once the cloud answers,
    // the host hears of the connection as of a reconnection.
    Json::Value accepted = waitAccepted(since);
    ASSERT_FALSE(accepted.isNull());
    // A second accepted upgrade shows that the first connection was given up, although the cloud
    // had not refused it.
    ASSERT_FALSE(waitAccepted(accepted["seq"].asInt64()).isNull());
    // Two upgrades were accepted and still the host has heard nothing: it is told of a connection
    // only after the challenge.
    EXPECT_EQ(engine->connection->connectedCount(), 0);
    ASSERT_TRUE(cloud->reset());
    Json::Value ack;
    ack["type"] = "challenge_ack";
    ack["ok"] = true;
    // The next attempt may have to sit out a longer back-off first, hence more than the usual
    // time.
    ASSERT_FALSE(waitFor(ack, since, seconds(30)).isNull());
    ASSERT_TRUE(engine->connection->waitConnected(1));
    EXPECT_TRUE(ws.isUsable());

    // With an error set, the second failed open must report the provider's code 401 instead of the
    // general one.
    engine->provider->setLastError(std::make_shared<YelmError>(401, "client provide empty token!!!"));
    ASSERT_TRUE(cloud->setOptions(options));
    EXPECT_FALSE(ws.open());
    // Held to the end of the test body and released before TearDown stops the client, whose thread
    // may need the same mutex.
    std::lock_guard<std::mutex> lock(engine->mutex);
    ASSERT_EQ(engine->errors.size(), 2u);
    EXPECT_EQ(engine->errors[1]->code, 401);
}

// A later connection whose challenge never comes right is dropped at the deadline and retried with the
// back-off; the host hears "connected" only for the usable one, and nothing is sent before its handshake.
TEST_F(WsClientTest, ALaterConnectionWithoutAGoodChallengeIsDroppedAndRetried) {
    engine->config()->setInt(YelmConfig::Connection::CONNECT_TIMEOUT, 2);
    WsClient& ws = make();
    ASSERT_TRUE(ws.open());
    int disconnects = 0;
    for (const TestCloud::ChallengeFault& fault : TestCloud::challengeFaults()) {
        SCOPED_TRACE(fault.name);
        // Read anew for each fault, because every round ends with one more usable connection.
        const int connected = engine->connection->connectedCount();
        // Set before the close, so that the connection made in reply to it is the one that meets
        // the fault.
        ASSERT_TRUE(cloud->setOptions(fault.options));
        const int64_t since = cloud->lastSeq();
        ASSERT_TRUE(cloud->closeConnection(1011));
        // Each round has two disconnections: the cloud closes the usable connection, then the
        // client drops the faulty one. The first fault waits for counts 1 and 2, the second for 3
        // and 4.
        ASSERT_TRUE(engine->connection->waitDisconnected(++disconnects));
        Json::Value accepted = waitAccepted(since, "ws");
        ASSERT_FALSE(accepted.isNull());
        EXPECT_FALSE(ws.isUsable());
        // The connection is up but not usable, so send must refuse the data and say so by
        // returning false.
        EXPECT_FALSE(ws.send(WsData::fromText(std::make_shared<std::string>("{}"))));
        // Dropped by the client within the deadline (2 s from the attempt's start, checked each second).
        Json::Value closed;
        closed["type"] = "close";
        // Tied to this connection's id, so the close of the earlier connection cannot be taken for
        // it.
        closed["conn"] = accepted["conn"];
        Json::Value close = waitFor(closed, accepted["seq"].asInt64(), seconds(6));
        ASSERT_FALSE(close.isNull());
        // The cloud must not be the one that ended it, since the client's own deadline is under
        // test.
        EXPECT_NE(close["by"].asString(), "server");
        ASSERT_TRUE(engine->connection->waitDisconnected(++disconnects));
        // The disconnection was reported, but the faulty connection was not announced as connected
        // before it.
        EXPECT_EQ(engine->connection->connectedCount(), connected);

        ASSERT_TRUE(cloud->reset());
        Json::Value ack;
        ack["type"] = "challenge_ack";
        ack["ok"] = true;
        ASSERT_FALSE(waitFor(ack, close["seq"].asInt64(), seconds(15)).isNull());
        ASSERT_TRUE(engine->connection->waitConnected(connected + 1));
        Json::Value anyIn;
        anyIn["type"] = "frame";
        anyIn["dir"] = "in";
        // Starting from the close, the first frame of any kind must be the acknowledgement; an
        // event sent ahead of it would be found here instead.
        Json::Value first = waitFor(anyIn, close["seq"].asInt64());
        EXPECT_EQ(first["name"].asString(), "Settings.ConnectionChallengeAck");
    }
}

TEST_F(WsClientTest, HeadersThatDoNotFitStopTheConnectionForGood) {
    useWss();
    // A header of more than 20000 characters, too long for the client to add to the upgrade
    // request.
    engine->provider->setHeader("DO-TOKEN-V1 access_token:" + std::string(20000, 'a'));
    testing::TestLogCapture capture;
    WsClient& ws = make();
    const int64_t since = cloud->lastSeq();
    EXPECT_FALSE(ws.open());
    EXPECT_TRUE(capture.contains("wsCallback: header over size"));
    EXPECT_TRUE(waitFor(upgradeMatch(), since, milliseconds(1000)).isNull());
    // No wait is announced, so no further attempt is planned. An empty authorization, in the next
    // test, does lead to a back-off.
    EXPECT_FALSE(capture.contains("wait time="));
}

TEST_F(WsClientTest, NoAuthorizationMeansNoAttemptAndABackoff) {
    engine->provider->setHeader("");
    engine->config()->setInt(YelmConfig::Connection::CONNECT_TIMEOUT, 2);
    testing::TestLogCapture capture;
    WsClient& ws = make();
    const int64_t since = cloud->lastSeq();
    EXPECT_FALSE(ws.open());
    EXPECT_TRUE(capture.contains("prepareHeader: auth header is empty"));
    // The first wait is drawn from 1 to 2 s, so either value is right.
    EXPECT_TRUE(capture.contains("wait time=1s") || capture.contains("wait time=2s"));
    // No upgrade of any kind reached the cloud: without a header the client does not even try.
    EXPECT_TRUE(cloud->events(since, {"upgrade"}).empty());
}

TEST_F(WsClientTest, AnHttpDnsAddressIsUsedWithItsPortAndDroppedAfterARefusal) {
    // The test tells the two addresses apart by the one that the cloud was reached on, so it needs
    // a second one.
    if (cloud->accessAlias().empty()) {
        GTEST_SKIP() << "no second loopback address";
    }
    engine->config()->setBool(YelmConfig::Connection::ENABLE_HTTP_DNS, true);
    const std::string record =
        std::string(kClientId) + "_" + kDeviceId + "_DO-TOKEN-V1_127.0.0.1-UNKNOWN-unknown";
    Json::Value cached;
    cached["dns"].append(cloud->accessAlias());
    // In seconds here, one hour ahead; a value in milliseconds would lie far in the future.
    cached["expire_at"] = static_cast<Json::Int64>(engine->clock().nowMs() / 1000 + 3600);
    std::string text;
    TextUtils::json2text(cached, text);
    engine->storage->values[record] = text;

    WsClient& ws = make();
    int64_t since = cloud->lastSeq();
    ASSERT_TRUE(ws.open());
    Json::Value first = waitAccepted(since, "ws");
    // The address at the cloud's end shows which one the client dialled: the cached alias and not
    // 127.0.0.1.
    EXPECT_EQ(first["local_addr"].asString(), cloud->accessAlias());

    ASSERT_TRUE(cloud->queueUpgrade(TestCloud::refusal(503), 1, "ws"));
    since = cloud->lastSeq();
    ws.reconnect();
    Json::Value refused = waitFor(upgradeMatch("ws"), since);
    ASSERT_FALSE(refused.isNull());
    EXPECT_EQ(refused["local_addr"].asString(), cloud->accessAlias());
    Json::Value next = waitAccepted(refused["seq"].asInt64(), "ws");
    ASSERT_FALSE(next.isNull());
    EXPECT_EQ(next["local_addr"].asString(), "127.0.0.1");
    Json::Value after;
    // The record stays but its list of addresses is emptied, so it must still be readable JSON.
    // That is why the next attempt fell back to 127.0.0.1.
    ASSERT_TRUE(TextUtils::text2json(stored(*engine->storage, record), after));
    EXPECT_EQ(after["dns"].size(), 0u);
    std::lock_guard<std::mutex> lock(engine->mutex);
    // The client has also asked for fresh addresses. The fake only notes such jobs, so nothing
    // refills the record during the test.
    EXPECT_FALSE(engine->httpDnsJobs.empty());
}

// The same road through the real engine: its managers acknowledge and deliver what the connection receives.
TEST_F(WsClientTest, APushTravelsThroughTheRealEngineAndIsAcknowledged) {
    testing::EngineBuilder builder;
    builder.config->setString(YelmConfig::Auth::CLIENT_ID, kClientId);
    builder.config->setBool(YelmConfig::Connection::ENABLE_HTTP_DNS, false);
    // Puts the production factory into an engine otherwise built from test parts, so
    // WsClientEngineImpl and the real WsClient are exercised together.
    builder.components.makeLongConnection = makeWsClient;
    builder.provider->state.update([](testing::FakeAuthProvider::State& s) { s.header = kAuthorization; });
    // Taken before the engine starts, because the connection is already up when `started` returns.
    const int64_t since = cloud->lastSeq();
    std::shared_ptr<EngineImpl> real = builder.started();
    ASSERT_TRUE(real->isAvailable());
    EXPECT_TRUE(real->getLongConnection().isConnected());
    Json::Value init = waitFor(frameIn("Settings.GlobalConfig"), since);
    ASSERT_FALSE(init.isNull());
    // The builder's engine has a device id of its own, "d1", unlike the `kDeviceId` of the fake
    // engine.
    EXPECT_EQ(init["json"]["payload"]["client_info"]["device_id"].asString(), "d1");

    ASSERT_TRUE(cloud->sendText(
        R"({"header":{"dialog_id":"d1","id":"i1","name":"Push","namespace":"General"},"payload":{"instructions":[{"k":1}]}})"));
    // The text is made of namespace, name and instruction id. It shows that the push came through
    // the instruction manager to its receiver.
    EXPECT_TRUE(builder.instructions->awaitInstruction("General.Push#i1"));
    Json::Value ack = waitFor(frameIn("System.Ack"), since);
    ASSERT_FALSE(ack.isNull());
    EXPECT_TRUE(ack["decrypt_ok"].asBool());
    // The acknowledgement carries the push's dialog id in its header and the push's own id in its
    // payload, so the two must not be mixed up.
    EXPECT_EQ(ack["json"]["header"]["id"].asString(), "d1");
    EXPECT_EQ(ack["json"]["payload"]["id"].asString(), "i1");
    EXPECT_EQ(ack["json"]["payload"]["type"].asString(), "Push");
    // The connection object can still be asked after the release and must then report that it is
    // down.
    real->release();
    EXPECT_FALSE(real->getLongConnection().isConnected());
}

}  // namespace
}  // namespace yelm
