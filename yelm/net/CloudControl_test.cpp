#include "yelm/net/CloudControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "yelm/base/TextUtils.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/EndPoint.h"
#include "yelm/net/FakeEngineServices.h"
#include "yelm/net/Http.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/net/UrlUtils.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using testing::FakeEngineServices;

constexpr std::chrono::seconds kEventWait{10};
constexpr const char kConfigPath[] = "/yelm/v1.0/config";

Json::Value answerJson(const char* text) {
    Json::Value value;
    TextUtils::parseJson(text, value);
    return TestCloud::httpAnswer(200, value);
}

class CloudControlTest : public ::testing::Test {
  protected:
    std::string stored(const std::string& key) {
        auto it = engine.storage->values.find(key);
        return it == engine.storage->values.end() ? std::string("<none>") : it->second;
    }
    int64_t now() { return engine.nowMillis / 1000; }
    // The next check time stored, in minutes from now (rounded down).
    int64_t nextCheckMinutes() {
        return (std::stoll(stored(StorageKeys::NEXT_CLOUD_CONTROL_TIME)) - now()) / 60;
    }

    // The cloud-control requests the cloud saw after `since`, made certain by a sentinel request.
    std::vector<Json::Value> pollsSince(TestCloud* cloud, int64_t since) {
        Http sentinel(nullptr, "http://" + cloud->httpHost() + "/sentinel", Http::METHOD_GET, 10, nullptr,
                      nullptr, false);
        sentinel.start();
        Json::Value match;
        match["type"] = "http";
        match["path"] = "/sentinel";
        EXPECT_FALSE(cloud->waitFor(match, since, kEventWait).isNull());
        std::vector<Json::Value> polls;
        for (const Json::Value& event : cloud->events(since, {"http"})) {
            if (event["path"].asString() == kConfigPath) {
                polls.push_back(event);
            }
        }
        return polls;
    }

    // The HTTP-DNS record name of the plain-ws long-connection host on the given network.
    std::string liteWsRecord(const char* network) {
        std::string scheme, host, path;
        int port = 0;
        bool secure = false;
        UrlUtils::parse(EndPoint(engine.config).getLiteWsUrl(), scheme, host, port, path, secure);
        return engine.key(1, host + "-" + network + "-unknown");
    }

    FakeEngineServices engine;
};

TEST_F(CloudControlTest, FirstPollAsksWithIdentityAndLinkAndStoresTheAnswer) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    int64_t since = cloud->lastSeq();
    CloudControl(engine.services()).checkConfig();
    std::vector<Json::Value> polls = pollsSince(cloud, since);
    ASSERT_EQ(polls.size(), 1u);
    EXPECT_TRUE(polls[0]["tls"].asBool());
    EXPECT_EQ(polls[0]["query"].asString(), std::string("client_id=") + FakeEngineServices::kClientId +
                                                "&did=" + FakeEngineServices::kDeviceId + "&link=ws");
    // The cloud's default answer: version 1, requestInterval 30, linkWss false, nothing to clear.
    EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_VERSION), "1");
    EXPECT_EQ(stored(StorageKeys::NEXT_CLOUD_CONTROL_INTERVAL), "30");
    EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_LINK_WSS), "false");
    EXPECT_GE(nextCheckMinutes(), 15);
    EXPECT_LE(nextCheckMinutes(), 29);

    // Not due yet: no request at all.
    since = cloud->lastSeq();
    engine.nowMillis += 14 * 60 * 1000;
    CloudControl(engine.services()).checkConfig();
    EXPECT_TRUE(pollsSince(cloud, since).empty());
}

TEST_F(CloudControlTest, LinkTellsWhetherTheConnectionRunsInWssMode) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* linkWss;   // stored "cloud_control_link_wss", null: none
        int64_t wssExpiresIn;  // stored "wss_expire_at" relative to now, 0: none
        const char* link;
    };
    const Case cases[] = {{nullptr, 0, "ws"},  {"true", 0, "wss"},  {"false", 100, "wss"},
                          {"false", -1, "ws"}, {nullptr, 1, "wss"}, {"yes", 0, "ws"}};
    for (const Case& c : cases) {
        engine.storage->values.clear();
        if (c.linkWss != nullptr) {
            engine.storage->values[StorageKeys::CLOUD_CONTROL_LINK_WSS] = c.linkWss;
        }
        if (c.wssExpiresIn != 0) {
            engine.storage->values[StorageKeys::WSS_EXPIRE_AT] = std::to_string(now() + c.wssExpiresIn);
        }
        int64_t since = cloud->lastSeq();
        CloudControl(engine.services()).checkConfig();
        std::vector<Json::Value> polls = pollsSince(cloud, since);
        ASSERT_EQ(polls.size(), 1u);
        EXPECT_EQ(polls[0]["query_pairs"][2][1].asString(), c.link)
            << (c.linkWss ? c.linkWss : "-") << " " << c.wssExpiresIn;
    }
}

TEST_F(CloudControlTest, NewVersionActsOnItsClearFlagsOnce) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* clear;
        std::vector<std::string> removed;
    };
    const std::string dnsRecord = liteWsRecord("WIFI");
    const std::string otherNetwork = liteWsRecord("DATA");
    const std::string rsa = engine.key(1, StorageKeys::RSA_KEY_INFO);
    const std::string aes = engine.key(1, StorageKeys::AES_KEY_INFO);
    const Case cases[] = {
        {R"({"httpdns":true})", {dnsRecord}},
        {R"({"publickey":true})", {rsa}},
        {R"({"AESkey":true})", {aes}},
        {R"({"nmapcache":true})", {StorageKeys::NEXT_HIJACK_DETECT_AT}},
        {R"({"logcache":true})", {StorageKeys::TRACK_INFOS, StorageKeys::LOCAL_GENERAL_TRACK_DATA}},
        {R"({"httpdns":true,"publickey":true,"AESkey":true,"nmapcache":true,"logcache":true})",
         {dnsRecord, rsa, aes, StorageKeys::NEXT_HIJACK_DETECT_AT, StorageKeys::TRACK_INFOS,
          StorageKeys::LOCAL_GENERAL_TRACK_DATA}},
        {R"({})", {}},
        {R"({"httpdns":false,"publickey":"true","AESkey":1,"other":true})", {}},
    };
    const std::vector<std::string> caches = {dnsRecord,
                                             otherNetwork,
                                             rsa,
                                             aes,
                                             StorageKeys::NEXT_HIJACK_DETECT_AT,
                                             StorageKeys::TRACK_INFOS,
                                             StorageKeys::LOCAL_GENERAL_TRACK_DATA};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        engine.storage->values.clear();
        for (const std::string& key : caches) {
            engine.storage->values[key] = "cached";
        }
        engine.storage->values[StorageKeys::CLOUD_CONTROL_VERSION] = "3";
        const std::string answer =
            std::string(R"({"version":4,"requestInterval":30,"linkWss":true,"clear":)") + c.clear + "}";
        ASSERT_TRUE(cloud->queueHttp(kConfigPath, answerJson(answer.c_str()), 2));

        testing::TestLogCapture log;
        CloudControl(engine.services()).checkConfig();
        for (const std::string& key : caches) {
            const bool removed = std::find(c.removed.begin(), c.removed.end(), key) != c.removed.end();
            EXPECT_EQ(stored(key), removed ? "<none>" : "cached") << key;
        }
        EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_LINK_WSS), "true");
        EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_VERSION), "4");
        EXPECT_TRUE(log.contains("checkConfig: cachedVersion(3) -> version(4), get new version"))
            << log.all();
        EXPECT_TRUE(log.contains("checkConfig:switchToWssMode"));
        const bool clearsDns = std::find(c.removed.begin(), c.removed.end(), dnsRecord) != c.removed.end();
        EXPECT_EQ(log.contains("checkConfig: clear httpdns cache!"), clearsDns);

        // The same version again, once due: the schedule moves on, nothing else changes.
        for (const std::string& key : caches) {
            engine.storage->values[key] = "cached";
        }
        engine.storage->values[StorageKeys::CLOUD_CONTROL_LINK_WSS] = "false";
        engine.nowMillis += 30 * 60 * 1000;
        testing::TestLogCapture again;
        CloudControl(engine.services()).checkConfig();
        EXPECT_TRUE(again.contains("checkConfig: cachedVersion(4) -> version(4), not a new version"))
            << again.all();
        for (const std::string& key : caches) {
            EXPECT_EQ(stored(key), "cached") << key;
        }
        EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_LINK_WSS), "false");
        EXPECT_GE(nextCheckMinutes(), 15);
        EXPECT_LE(nextCheckMinutes(), 29);
    }
}

TEST_F(CloudControlTest, FailuresRescheduleFromTheFallbackAndKeepTheRecords) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* name;
        Json::Value answer;
        const char* logged;
    };
    const Case cases[] = {
        {"status", TestCloud::httpAnswer(503, "busy"), "checkConfig: request failed!"},
        {"no answer", TestCloud::action("reset"), "checkConfig: request failed!"},
        {"not json", TestCloud::httpAnswer(200, "<html>"), "checkConfig: pasre json failed!"},
        {"not an object", answerJson("[4]"), "checkConfig: pasre json failed!"},
        {"no version", answerJson(R"({"requestInterval":30,"linkWss":true})"), "checkConfig: miss version!"},
        {"version 0", answerJson(R"({"version":0,"linkWss":true})"), "checkConfig: miss version!"},
        {"negative version", answerJson(R"({"version":-3,"linkWss":true})"), "checkConfig: miss version!"},
        {"version as text", answerJson(R"({"version":"4","linkWss":true})"), "checkConfig: miss version!"},
    };
    for (int cachedInterval : {0, 30, 300}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " cached " + std::to_string(cachedInterval));
            engine.storage->values.clear();
            engine.storage->values[StorageKeys::CLOUD_CONTROL_VERSION] = "3";
            engine.storage->values[StorageKeys::CLOUD_CONTROL_LINK_WSS] = "false";
            if (cachedInterval != 0) {
                engine.storage->values[StorageKeys::NEXT_CLOUD_CONTROL_INTERVAL] =
                    std::to_string(cachedInterval);
            }
            ASSERT_TRUE(cloud->queueHttp(kConfigPath, c.answer));
            testing::TestLogCapture log;
            CloudControl(engine.services()).checkConfig();
            EXPECT_TRUE(log.contains(c.logged)) << log.all();
            // A cached interval below the default never shortens the retry.
            const int fallback = std::max(120, cachedInterval);
            EXPECT_GE(nextCheckMinutes(), fallback / 2);
            EXPECT_LE(nextCheckMinutes(), fallback - 1);
            EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_VERSION), "3");
            EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_LINK_WSS), "false");
        }
    }
}

TEST_F(CloudControlTest, FailingEndpointIsRetriedAnHourOrMoreLater) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    ASSERT_TRUE(cloud->queueHttp(kConfigPath, TestCloud::httpAnswer(503, "busy"), 3));
    int failures = 0;
    int64_t lastFailure = 0;
    for (int step = 0; step < 3 * 120; ++step) {  // minute by minute through six hours
        testing::TestLogCapture log;
        CloudControl(engine.services()).checkConfig();
        if (log.contains("checkConfig: request failed!")) {
            if (failures > 0) {
                EXPECT_GE(now() - lastFailure, 60 * 60);
            }
            ++failures;
            lastFailure = now();
        }
        engine.nowMillis += 60 * 1000;
    }
    EXPECT_EQ(failures, 3);
}

TEST_F(CloudControlTest, IntervalBelowTwoSchedulesFromTheDefaultButIsStoredAsGiven) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* answer;
        const char* storedInterval;
    };
    const Case cases[] = {
        {R"({"version":2,"requestInterval":1})", "1"},
        {R"({"version":2,"requestInterval":0})", "0"},
        {R"({"version":2,"requestInterval":-5})", "-5"},
        {R"({"version":2,"requestInterval":"30"})", "0"},
        {R"({"version":2})", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        engine.storage->values.clear();
        ASSERT_TRUE(cloud->queueHttp(kConfigPath, answerJson(c.answer)));
        CloudControl(engine.services()).checkConfig();
        EXPECT_EQ(stored(StorageKeys::NEXT_CLOUD_CONTROL_INTERVAL), c.storedInterval);
        EXPECT_GE(nextCheckMinutes(), 60);
        EXPECT_LE(nextCheckMinutes(), 119);
        EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_VERSION), "2");
        EXPECT_EQ(stored(StorageKeys::CLOUD_CONTROL_LINK_WSS), "false");  // "linkWss" missing reads false
    }
}

TEST_F(CloudControlTest, WithoutStorageNothingIsAsked) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    testing::TestLogCapture log;
    int64_t since = cloud->lastSeq();
    engine.registered->storage = false;
    CloudControl control(engine.services());
    control.checkConfig();
    EXPECT_TRUE(log.contains("CloudControl: StorageCapability not register!!!")) << log.all();
    EXPECT_TRUE(log.contains("checkConfig: storage capability not ready!")) << log.all();
    EXPECT_TRUE(pollsSince(cloud, since).empty());
}

TEST_F(CloudControlTest, NextCheckTimeIsAWholeNumberOfMinutesInTheUpperHalfOfTheInterval) {
    for (int interval : {2, 3, 4, 5, 30, 31, 120, 1000, INT_MAX}) {
        const int64_t half = interval / 2;
        for (int64_t second = 1700000000; second < 1700000000 + 40; ++second) {
            engine.setNowSeconds(second);
            CloudControl(engine.services()).setNextCheckTime(interval);
            const int64_t ahead = std::stoll(stored(StorageKeys::NEXT_CLOUD_CONTROL_TIME)) - second;
            EXPECT_EQ(ahead % 60, 0) << interval;
            EXPECT_GE(ahead / 60, half) << interval;
            EXPECT_LE(ahead / 60, 2 * half - 1) << interval;
        }
    }
    for (int interval : {1, 0, -1, INT_MIN}) {
        CloudControl(engine.services()).setNextCheckTime(interval);
        const int64_t ahead = std::stoll(stored(StorageKeys::NEXT_CLOUD_CONTROL_TIME)) - now();
        EXPECT_GE(ahead / 60, 60) << interval;
        EXPECT_LE(ahead / 60, 119) << interval;
    }
}

}  // namespace
}  // namespace yelm
