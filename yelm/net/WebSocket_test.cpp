#include "yelm/net/WebSocket.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "tools/testcloud/TestCloud.h"
#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/NetworkDetector.h"
#include "yelm/net/RecordingWebSocketListener.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using testing::RecordingWebSocketListener;
using Kind = RecordingWebSocketListener::Kind;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char kLongAccessPath[] = "/speech/v1.0/longaccess";
constexpr const char kProbePath[] = "/speech/v1.0/hijack_detect";

std::shared_ptr<const DeploymentSettings> cloudSettings(const TestCloud& cloud) {
    DeploymentSettings::LoadOptions options;
    options.allowTestEndpoints = true;
    options.moduleUid = portable::effectiveUserId();
    return std::make_shared<DeploymentSettings>(DeploymentSettings::load(cloud.workDir(), options));
}

Json::Value match(std::initializer_list<std::pair<const char*, Json::Value>> members) {
    Json::Value m(Json::objectValue);
    for (const auto& member : members) {
        m[member.first] = member.second;
    }
    return m;
}

// The header value of an upgrade event, as the cloud received it ("" when absent).
std::string headerOf(const Json::Value& upgrade, const std::string& name) {
    for (const Json::Value& pair : upgrade["headers"]) {
        if (pair[0].asString() == name) {
            return pair[1].asString();
        }
    }
    return std::string();
}

class WebSocketTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        sCloud = TestCloud::start({}, &error).release();
        ASSERT_NE(sCloud, nullptr) << error;
        sSettings = cloudSettings(*sCloud);
        lws_set_log_level(LLL_ERR | LLL_WARN, Logger::lwsLogEmit);
    }
    static void TearDownTestSuite() {
        delete sCloud;
        sCloud = nullptr;
        sSettings.reset();
    }
    void SetUp() override {
        ASSERT_NE(sCloud, nullptr);
        DeploymentSettings::install(sSettings);
        ASSERT_TRUE(sCloud->reset());
    }

    static std::string wssUrl() { return "wss://" + sCloud->speechHost() + kLongAccessPath; }
    static std::string probeWsUrl() { return "ws://" + sCloud->accessHost() + kProbePath; }

    // The cloud's upgrade event of the next connection to path after since, with its connection id.
    static Json::Value waitUpgrade(int64_t since, const char* path) {
        return sCloud->waitFor(match({{"type", "upgrade"}, {"path", path}}), since, seconds(10));
    }

    static TestCloud* sCloud;
    static std::shared_ptr<const DeploymentSettings> sSettings;
};
TestCloud* WebSocketTest::sCloud = nullptr;
std::shared_ptr<const DeploymentSettings> WebSocketTest::sSettings;

TEST_F(WebSocketTest, WssExchangesTextAndBinaryBothWaysAndReassemblesFragments) {
    testing::TestLogCapture log;
    std::map<std::string, std::string> headers{{"Authorization", "wss-test-authorization"}, {"X-Probe", "1"}};
    RecordingWebSocketListener listener;
    int64_t since = sCloud->lastSeq();
    {
        WebSocket socket(&listener, wssUrl(), &headers);
        socket.connect();
        ASSERT_TRUE(listener.waitFor(Kind::Connected)) << log.all();
        Json::Value upgrade = waitUpgrade(since, kLongAccessPath);
        ASSERT_FALSE(upgrade.isNull());
        EXPECT_EQ(upgrade["mode"].asString(), "wss");
        EXPECT_EQ(headerOf(upgrade, "Host"), sCloud->speechHost());
        EXPECT_EQ(headerOf(upgrade, "Authorization"), "wss-test-authorization");
        EXPECT_EQ(headerOf(upgrade, "Origin"), "");
        EXPECT_EQ(headerOf(upgrade, "Sec-WebSocket-Protocol"), "");
        // Our headers go out in key order and without a blank after the colon.
        std::vector<std::string> lines;
        for (const Json::Value& line : upgrade["header_lines"]) {
            lines.push_back(line.asString());
        }
        auto authorization = std::find(lines.begin(), lines.end(), "Authorization:wss-test-authorization");
        ASSERT_NE(authorization, lines.end());
        ASSERT_NE(authorization + 1, lines.end());
        EXPECT_EQ(*(authorization + 1), "X-Probe:1");
        const int conn = upgrade["conn"].asInt();

        socket.sendText("{\"hello\":\"cloud\"}");
        socket.sendBinary({0x00, 0x01, 0xfe, 0xff});
        Json::Value text =
            sCloud->waitFor(match({{"type", "frame"}, {"dir", "in"}, {"conn", conn}, {"opcode", "text"}}),
                            since, seconds(10));
        EXPECT_EQ(text["text"].asString(), "{\"hello\":\"cloud\"}");
        Json::Value binary =
            sCloud->waitFor(match({{"type", "frame"}, {"dir", "in"}, {"conn", conn}, {"opcode", "binary"}}),
                            since, seconds(10));
        EXPECT_EQ(binary["binary_b64"].asString(), "AAH+/w==");

        ASSERT_TRUE(sCloud->sendText("part one|part two|part three", conn, false, 3));
        ASSERT_TRUE(listener.waitFor(Kind::Message));
        EXPECT_EQ(listener.nth(Kind::Message).text, "part one|part two|part three");
        ASSERT_TRUE(sCloud->sendBinary({1, 2, 3, 4, 5}, conn));
        ASSERT_TRUE(listener.waitFor(Kind::Binary));
        EXPECT_EQ(listener.nth(Kind::Binary).bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
        EXPECT_EQ(listener.count(Kind::Message), 1u);

        // A close code with a reason is logged as 0: only a bare two-byte code is read.
        ASSERT_TRUE(sCloud->closeConnection(1000, "bye", conn));
        ASSERT_TRUE(listener.waitFor(Kind::Closed)) << log.all();
    }
    EXPECT_TRUE(log.contains("wsCallback: LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: code=0")) << log.all();
    EXPECT_EQ(listener.count(Kind::Closed), 1u);
    EXPECT_EQ(listener.count(Kind::ConnectFailed), 0u);
    EXPECT_TRUE(log.contains("wsCallback: add header: Authorization:<redacted 22 bytes>")) << log.all();
    EXPECT_FALSE(log.contains("wss-test-authorization")) << log.all();
}

TEST_F(WebSocketTest, WsProbePathExchangesTextAndEndsOnCloseFromInsideAListenerCall) {
    Json::Value options;
    options["probe"]["ws"]["hello_kind"] = "none";
    ASSERT_TRUE(sCloud->setOptions(options));
    testing::TestLogCapture log;
    std::map<std::string, std::string> headers = NetworkDetector::probeHeaders();
    RecordingWebSocketListener listener;
    std::unique_ptr<WebSocket> socket(new WebSocket(&listener, probeWsUrl(), &headers));
    // Answers the first message and closes from the service thread.
    listener.messageHook = [&socket](const std::string& text) {
        socket->sendText("echo:" + text);
        socket->close();
    };
    int64_t since = sCloud->lastSeq();
    socket->connect();
    ASSERT_TRUE(listener.waitFor(Kind::Connected)) << log.all();
    Json::Value upgrade = waitUpgrade(since, kProbePath);
    ASSERT_EQ(upgrade["answer"]["status"].asInt(), 101) << upgrade;
    EXPECT_EQ(upgrade["mode"].asString(), "ws");
    EXPECT_EQ(headerOf(upgrade, "Host"), sCloud->accessHost());
    const int conn = upgrade["conn"].asInt();
    // The session is registered by the time a frame of ours has been read.
    socket->sendText("first");
    ASSERT_FALSE(sCloud
                     ->waitFor(match({{"type", "frame"}, {"dir", "in"}, {"conn", conn}, {"text", "first"}}),
                               since, seconds(10))
                     .isNull());
    ASSERT_TRUE(sCloud->sendText("ping-text", conn));
    ASSERT_TRUE(listener.waitFor(Kind::Closed)) << log.all();
    EXPECT_EQ(listener.nth(Kind::Message).text, "ping-text");
    socket.reset();
    EXPECT_FALSE(sCloud->waitFor(match({{"type", "close"}, {"conn", conn}}), since, seconds(10)).isNull());
    EXPECT_TRUE(log.contains("wsLoop: mCallbackLoop break:")) << log.all();
}

TEST_F(WebSocketTest, PeerCloseWithBareCodeLogsTheCode) {
    testing::TestLogCapture log;
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    RecordingWebSocketListener listener;
    int64_t since = sCloud->lastSeq();
    WebSocket socket(&listener, wssUrl(), &headers);
    socket.connect();
    ASSERT_TRUE(listener.waitFor(Kind::Connected)) << log.all();
    const int conn = waitUpgrade(since, kLongAccessPath)["conn"].asInt();
    socket.sendText("x");
    ASSERT_FALSE(
        sCloud->waitFor(match({{"type", "frame"}, {"dir", "in"}, {"conn", conn}}), since, seconds(10))
            .isNull());
    ASSERT_TRUE(sCloud->closeConnection(1000, "", conn));
    ASSERT_TRUE(listener.waitFor(Kind::Closed));
    EXPECT_TRUE(log.contains("wsCallback: LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: code=1000")) << log.all();
}

TEST_F(WebSocketTest, RefusedUpgradeReportsStatusAndWwwAuthenticateWithoutClosed) {
    struct Case {
        Json::Value answer;
        int32_t status;
        const char* wwwAuthenticate;  // null: no header expected
    };
    Json::Value raw = TestCloud::refusal(401);
    raw["www_authenticate"] = "{\"status\":{\"code\":40110018}}";
    const Case cases[] = {
        {TestCloud::refusal(401, 40110018), 401, "%7B%22status%22%3A%7B%22code%22%3A40110018%7D%7D"},
        {raw, 401, "{\"status\":{\"code\":40110018}}"},
        {TestCloud::refusal(403), 403, nullptr},
        {TestCloud::refusal(500), 500, nullptr},
    };
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStyledString());
        ASSERT_TRUE(sCloud->queueUpgrade(c.answer, 1, "wss"));
        RecordingWebSocketListener listener;
        {
            WebSocket socket(&listener, wssUrl(), &headers);
            socket.connect();
            ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed));
        }
        RecordingWebSocketListener::Call failed = listener.nth(Kind::ConnectFailed);
        EXPECT_EQ(failed.status, c.status);
        if (c.wwwAuthenticate) {
            EXPECT_EQ(failed.headers,
                      (std::map<std::string, std::string>{{"www-authenticate:", c.wwwAuthenticate}}));
        } else {
            EXPECT_TRUE(failed.headers.empty());
        }
        EXPECT_EQ(listener.count(Kind::Connected), 0u);
        EXPECT_EQ(listener.count(Kind::Closed), 0u);
    }
}

TEST_F(WebSocketTest, FailedConnectionsReportStatusZero) {
    // A bound socket that does not listen refuses connections.
    orvane::testcloud::RefusingLoopbackPort bound;
    ASSERT_GT(bound.port(), 0);
    const std::string refused = "ws://127.0.0.1:" + std::to_string(bound.port()) + "/x";
    // The server certificate names localhost only.
    const std::string wrongName = "wss://127.0.0.1:" + std::to_string(sCloud->speechPort()) + kLongAccessPath;
    // A peer that accepts but never answers the upgrade is dropped after the phase time-out.
    Json::Value hang = TestCloud::action("hang");
    hang["hang_ms"] = 20000;

    struct Case {
        std::string url;
        bool queueHang;
    };
    const Case cases[] = {{refused, false}, {wrongName, false}, {wssUrl(), true}};
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        if (c.queueHang) {
            ASSERT_TRUE(sCloud->queueUpgrade(hang, 1, "wss"));
        }
        testing::TestLogCapture log;
        RecordingWebSocketListener listener;
        {
            WebSocket socket(&listener, c.url, &headers);
            socket.connect();
            ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed, 1, seconds(15))) << log.all();
        }
        RecordingWebSocketListener::Call failed = listener.nth(Kind::ConnectFailed);
        EXPECT_EQ(failed.status, 0);
        EXPECT_TRUE(failed.headers.empty());
        EXPECT_EQ(listener.count(Kind::Connected), 0u);
        EXPECT_EQ(listener.count(Kind::Closed), 0u);
        EXPECT_TRUE(log.contains("wsCallback: LWS_CALLBACK_CLIENT_CONNECTION_ERROR: code=0")) << log.all();
    }
}

TEST_F(WebSocketTest, ServerOfAnotherRootIsRefused) {
    // Settings that trust only a CA that signed nothing the cloud serves (besides the built-in roots).
    Json::Value document(Json::objectValue);
    document["test_endpoints"]["trust_roots"].append(sCloud->otherCaPem());
    std::string text;
    TextUtils::json2text(document, text);
    DeploymentSettings::install(std::make_shared<DeploymentSettings>(DeploymentSettings::parse(text, true)));
    int64_t since = sCloud->lastSeq();
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    RecordingWebSocketListener listener;
    {
        WebSocket socket(&listener, wssUrl(), &headers);
        socket.connect();
        ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed, 1, seconds(15)));
    }
    EXPECT_EQ(listener.nth(Kind::ConnectFailed).status, 0);
    EXPECT_EQ(listener.count(Kind::Connected), 0u);
    // The cloud saw the handshake fail, and no upgrade.
    EXPECT_FALSE(sCloud->waitFor(match({{"type", "tls_error"}}), since, seconds(10)).isNull());
    EXPECT_TRUE(sCloud->events(since, {"upgrade"}).empty());
}

TEST_F(WebSocketTest, HeadersThatDoNotFitFailTheAttempt) {
    testing::TestLogCapture log;
    std::map<std::string, std::string> headers{{"Authorization", std::string(8000, 'a')}};
    RecordingWebSocketListener listener;
    int64_t since = sCloud->lastSeq();
    {
        WebSocket socket(&listener, wssUrl(), &headers);
        socket.connect();
        ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed, 1, seconds(15))) << log.all();
    }
    EXPECT_TRUE(log.contains("wsCallback: header over size")) << log.all();
    EXPECT_EQ(listener.count(Kind::Connected), 0u);
    EXPECT_TRUE(sCloud->events(since, {"upgrade"}).empty());
}

TEST_F(WebSocketTest, UnusableUrlEndsTheThreadWithoutListenerCalls) {
    for (const char* url : {"no scheme here", "wss://"}) {
        SCOPED_TRACE(url);
        testing::TestLogCapture log;
        RecordingWebSocketListener listener;
        {
            WebSocket socket(&listener, url, nullptr);
            socket.connect();
        }
        EXPECT_EQ(listener.total(), 0u);
        EXPECT_TRUE(log.contains("initWsContext: failed to parse url=")) << log.all();
    }
}

TEST_F(WebSocketTest, DestroyingWhileTheUpgradeIsPendingStopsCleanly) {
    Json::Value hang = TestCloud::action("hang");
    hang["hang_ms"] = 20000;
    ASSERT_TRUE(sCloud->queueUpgrade(hang, 1, "wss"));
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    RecordingWebSocketListener listener;
    int64_t since = sCloud->lastSeq();
    auto socket = std::make_unique<WebSocket>(&listener, wssUrl(), &headers);
    socket->connect();
    ASSERT_FALSE(waitUpgrade(since, kLongAccessPath).isNull());
    socket.reset();
    EXPECT_EQ(listener.count(Kind::Connected), 0u);
    EXPECT_EQ(listener.count(Kind::Closed), 0u);
}

}  // namespace
}  // namespace yelm
