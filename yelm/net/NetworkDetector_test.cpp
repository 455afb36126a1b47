#include "yelm/net/NetworkDetector.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tools/testcloud/TestCloud.h"
#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/NetTestCloud.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char kProbePath[] = "/speech/v1.0/hijack_detect";

// The engine polls the probe the same way; the condition is the probe's own flag.
bool waitUntil(const std::function<bool()>& condition, milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

std::string crc32Of(const std::string& text) {
    std::string out;
    CodecUtils::crc32Hex(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), out);
    return out;
}

TEST(NetworkDetectorAckTest, MembersInOrderCompactWithJsonValues) {
    EXPECT_EQ(NetworkDetector::ackText(12345, "abc123", "c2412435"),
              "{\"type\":\"ack\",\"id\":12345,\"msg\":\"abc123\",\"crc32\":\"c2412435\"}");
    // Each value is rendered by jsoncpp, so outside text cannot break the object.
    std::string text = NetworkDetector::ackText(-1, "a\"b\\c\n", "\x01");
    Json::Value parsed;
    ASSERT_TRUE(TextUtils::parseJson(text, parsed)) << text;
    EXPECT_EQ(parsed["msg"].asString(), "a\"b\\c\n");
    EXPECT_EQ(parsed["crc32"].asString(), "\x01");
    EXPECT_EQ(parsed["id"].asInt64(), -1);
}

class NetworkDetectorTest : public testing::CloudSuite {
  protected:
    static std::string url(const std::string& mode) {
        return mode == "wss" ? "wss://" + sCloud->speechHost() + kProbePath
                             : "ws://" + sCloud->accessHost() + kProbePath;
    }
    static Json::Value probeEvent(int64_t since, const std::string& mode) {
        Json::Value match(Json::objectValue);
        match["type"] = "probe";
        match["mode"] = mode;
        return sCloud->waitFor(match, since, seconds(10));
    }
};

TEST_F(NetworkDetectorTest, ProbeSucceedsOverWsAndWss) {
    for (const std::string mode : {"wss", "ws"}) {
        SCOPED_TRACE(mode);
        testing::TestLogCapture log;
        int64_t since = sCloud->lastSeq();
        NetworkDetector detector(url(mode));
        ASSERT_TRUE(waitUntil([&] { return detector.isFinished(); }, seconds(15))) << log.all();
        EXPECT_TRUE(detector.isSuccess()) << log.all();
        EXPECT_EQ(detector.getResponseCode(), 101);

        Json::Value upgrade = sCloud->events(since, {"upgrade"})[0];
        EXPECT_TRUE(upgrade["probe_credentials_ok"].asBool()) << upgrade;
        EXPECT_TRUE(upgrade["heartbeat_ok"].asBool()) << upgrade;
        Json::Value probe = probeEvent(since, mode);
        ASSERT_FALSE(probe.isNull());
        EXPECT_TRUE(probe["ok"].asBool()) << probe;
        EXPECT_TRUE(probe["compact"].asBool()) << probe;
        Json::Value order(Json::arrayValue);
        for (const char* member : {"type", "id", "msg", "crc32"}) {
            order.append(member);
        }
        EXPECT_EQ(probe["member_order"], order);
        EXPECT_TRUE(log.contains("onMessage: ack check ok")) << log.all();
        // The probe credentials are secrets of the deployment.
        for (const auto& credential : sSettings->probeHeaders()) {
            EXPECT_FALSE(log.contains(credential.second)) << credential.first;
        }
    }
}

TEST_F(NetworkDetectorTest, ScriptedFaultsFinishWithoutSuccess) {
    struct Case {
        const char* name;
        std::function<void()> script;
        int32_t code;
        bool ackSent;
        const char* logLine;
    };
    auto probeOption = [](const char* key, const Json::Value& value) {
        Json::Value options;
        options["probe"]["ws"][key] = value;
        ASSERT_TRUE(sCloud->setOptions(options));
    };
    std::string upperCrc = crc32Of("hello");
    for (char& c : upperCrc) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    const Case cases[] = {
        {"crc32 in upper case", [&] { probeOption("hello_crc32", upperCrc); }, 101, false,
         "onMessage: crc32 check failed"},
        {"challenge not json", [&] { probeOption("hello_kind", "not_json"); }, 101, false, nullptr},
        {"binary challenge", [&] { probeOption("hello_kind", "binary"); }, 101, false, "onBinary"},
        {"answer refused with 400", [&] { probeOption("status_code", 400); }, 101, true,
         "onMessage:code:400"},
        {"upgrade refused with 403",
         [&] { ASSERT_TRUE(sCloud->queueUpgrade(TestCloud::refusal(403), 1, "ws", "probe")); }, 403, false,
         "onConnectFailed, code=403"},
        {"no HTTP answer",
         [&] { ASSERT_TRUE(sCloud->queueUpgrade(TestCloud::action("close"), 1, "ws", "probe")); }, 0, false,
         "onConnectFailed, code=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sCloud->reset());
        c.script();
        testing::TestLogCapture log;
        int64_t since = sCloud->lastSeq();
        {
            NetworkDetector detector(url("ws"));
            ASSERT_TRUE(waitUntil([&] { return detector.isFinished(); }, seconds(15))) << log.all();
            EXPECT_FALSE(detector.isSuccess());
            EXPECT_EQ(detector.getResponseCode(), c.code);
        }
        Json::Value acks = sCloud->events(since, {"frame"});
        bool ackSeen = false;
        for (const Json::Value& frame : acks) {
            ackSeen = ackSeen || frame["dir"].asString() == "in";
        }
        EXPECT_EQ(ackSeen, c.ackSent) << acks;
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine)) << log.all();
        }
    }
}

TEST_F(NetworkDetectorTest, EmptyChallengeWithZeroCrcIsAnswered) {
    Json::Value options;
    options["probe"]["wss"]["hello_msg"] = "";
    options["probe"]["wss"]["hello_crc32"] = "00000000";
    ASSERT_TRUE(sCloud->setOptions(options));
    int64_t since = sCloud->lastSeq();
    NetworkDetector detector(url("wss"));
    ASSERT_TRUE(waitUntil([&] { return detector.isFinished(); }, seconds(15)));
    EXPECT_TRUE(detector.isSuccess());
    EXPECT_TRUE(probeEvent(since, "wss")["ok"].asBool());
}

TEST_F(NetworkDetectorTest, SilentServerLeavesTheProbeRunningUntilReleased) {
    Json::Value options;
    options["probe"]["ws"]["hello_kind"] = "none";
    ASSERT_TRUE(sCloud->setOptions(options));
    int64_t since = sCloud->lastSeq();
    testing::TestLogCapture log;
    {
        NetworkDetector detector(url("ws"));
        Json::Value match(Json::objectValue);
        match["type"] = "upgrade";
        ASSERT_FALSE(sCloud->waitFor(match, since, seconds(10)).isNull());
        ASSERT_TRUE(waitUntil([&] { return detector.getResponseCode() == 101; }, seconds(10)));
        EXPECT_FALSE(detector.isFinished());
        detector.release();
        ASSERT_TRUE(waitUntil([&] { return detector.isFinished(); }, seconds(10))) << log.all();
        EXPECT_FALSE(detector.isSuccess());
    }
    EXPECT_TRUE(log.contains("release")) << log.all();
}

TEST_F(NetworkDetectorTest, UnusableUrlNeverFinishes) {
    testing::TestLogCapture log;
    NetworkDetector detector("not a url");
    // The service thread has given up by the time it logs its end.
    ASSERT_TRUE(waitUntil([&] { return log.contains("wsLoop end:"); }, seconds(10))) << log.all();
    EXPECT_FALSE(detector.isFinished());
    EXPECT_EQ(detector.getResponseCode(), -1);
    detector.release();
}

}  // namespace
}  // namespace yelm
