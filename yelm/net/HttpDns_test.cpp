#include "yelm/net/HttpDns.h"

#include <gtest/gtest.h>

#include "yelm/base/TextUtils.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/FakeEngineServices.h"
#include "yelm/net/NetTestCloud.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using testing::FakeEngineServices;

constexpr std::chrono::seconds kEventWait{10};
constexpr const char kPath[] = "/speech/v1.0/longaccess";

class HttpDnsTest : public ::testing::Test {
  protected:
    // The record of `host` on the fake network (Wi-Fi, no name).
    std::string recordKey(const std::string& host, const char* network = "WIFI",
                          const char* name = "unknown") {
        return engine.key(1, host + "-" + network + "-" + name);
    }
    std::string record(const std::string& host) {
        auto it = engine.storage->values.find(recordKey(host));
        return it == engine.storage->values.end() ? std::string() : it->second;
    }
    void putRecord(const std::string& host, const std::string& dnsJson, int64_t expireAt) {
        engine.storage->values[recordKey(host)] =
            R"({"dns":)" + dnsJson + R"(,"expire_at":)" + std::to_string(expireAt) + "}";
    }

    FakeEngineServices engine;
};

TEST_F(HttpDnsTest, LookUpStoresTheAnswerAndTheNextUrlUsesItWithThePortKept) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    Json::Value options;
    options["gslb_addresses"] = Json::Value(Json::arrayValue);
    options["gslb_addresses"].append("127.0.0.2");
    options["gslb_addresses"].append("127.0.0.1");
    ASSERT_TRUE(cloud->setOptions(options));
    engine.config->setInt(YelmConfig::Connection::HTTP_DNS_TIMEOUT, 3600);
    const std::string host = "access.test.example";
    const std::string url = "ws://" + host + ":" + std::to_string(cloud->accessPort()) + kPath;

    // Nothing cached: the URL stays and a look-up is queued.
    std::string out;
    HttpDns first(engine.services(), url);
    EXPECT_FALSE(first.getUrl(out));
    EXPECT_EQ(out, url);
    EXPECT_EQ(engine.queuedHttpDnsJobs(), std::vector<std::string>{url});

    // The worker's look-up asks the resolver over TLS and stores the list with its lifetime.
    int64_t since = cloud->lastSeq();
    std::string ip;
    HttpDns job(engine.services(), url);
    ASSERT_TRUE(job.getOnlineIp(ip));
    EXPECT_EQ(ip, "127.0.0.2");
    Json::Value match;
    match["type"] = "http";
    match["path"] = "/gslb/";
    Json::Value event = cloud->waitFor(match, since, kEventWait);
    ASSERT_FALSE(event.isNull());
    EXPECT_TRUE(event["tls"].asBool());
    EXPECT_EQ(event["query"].asString(),
              "protocol=ws&list=" + host + "&did=" + FakeEngineServices::kDeviceId);
    const int64_t now = engine.nowMillis / 1000;
    EXPECT_EQ(record(host),
              R"({"dns":["127.0.0.2","127.0.0.1"],"expire_at":)" + std::to_string(now + 3600) + "}");

    // The next attempt goes to the first address, on the URL's own port.
    HttpDns next(engine.services(), url);
    EXPECT_TRUE(next.getUrl(out));
    EXPECT_EQ(out, "ws://127.0.0.2:" + std::to_string(cloud->accessPort()) + kPath);
    EXPECT_EQ(engine.queuedHttpDnsJobs().size(), 1u);
}

TEST_F(HttpDnsTest, RewrittenUrlKeepsAnExplicitPortAndBracketsIpv6) {
    struct Case {
        std::string url;
        std::string address;
        std::string expected;
    };
    const Case cases[] = {
        {"ws://h.example/p?q=1", "10.0.0.7", "ws://10.0.0.7/p?q=1"},
        {"ws://h.example:80/p", "10.0.0.7", "ws://10.0.0.7/p"},
        {"ws://h.example:8080/p", "10.0.0.7", "ws://10.0.0.7:8080/p"},
        {"ws://h.example:8080/p", "::1", "ws://[::1]:8080/p"},
        {"http://h.example:443/p", "10.0.0.7", "http://10.0.0.7:443/p"},
    };
    for (const Case& c : cases) {
        putRecord("h.example", "[\"" + c.address + "\"]", engine.nowMillis / 1000 + 10);
        std::string out;
        HttpDns dns(engine.services(), c.url);
        EXPECT_TRUE(dns.getUrl(out)) << c.url;
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(HttpDnsTest, RecordIsValidThroughItsLastSecondAndRemovedAfter) {
    testing::TestLogCapture log;
    const std::string url = std::string("ws://h.example") + kPath;
    const int64_t expireAt = 1900000000;
    putRecord("h.example", R"(["10.0.0.1"])", expireAt);

    engine.setNowSeconds(expireAt);
    std::string out;
    HttpDns atExpiry(engine.services(), url);
    EXPECT_TRUE(atExpiry.getUrl(out));
    EXPECT_EQ(out, std::string("ws://10.0.0.1") + kPath);

    engine.setNowSeconds(expireAt + 1);
    HttpDns after(engine.services(), url);
    EXPECT_FALSE(after.getUrl(out));
    EXPECT_EQ(out, url);
    EXPECT_EQ(record("h.example"), "");  // removed on read ...
    EXPECT_EQ(engine.queuedHttpDnsJobs(),
              std::vector<std::string>{url});  // ... and a look-up queued by the same call
    EXPECT_TRUE(log.contains("getLocalIp: http dns cache expired, now:1900000001, expire at:1900000000"))
        << log.all();
}

TEST_F(HttpDnsTest, OffForWssPreview4testAndWhenDisabled) {
    putRecord("h.example", R"(["10.0.0.1"])", engine.nowMillis / 1000 + 10);
    struct Case {
        const char* name;
        std::string url;
        int env;
        bool enabled;
        const char* logged;
    };
    const Case cases[] = {
        {"wss", std::string("wss://h.example") + kPath, 0, true, "http dns not enable, use default url"},
        {"disabled", std::string("ws://h.example") + kPath, 0, false, "http dns not enable, use default url"},
        {"preview4test", std::string("ws://h.example") + kPath, 3, true,
         "don't use http dns in preview4test, use default url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestLogCapture log;
        engine.config->setInt(YelmConfig::Yelm::ENV, c.env);
        engine.config->setBool(YelmConfig::Connection::ENABLE_HTTP_DNS, c.enabled);
        std::string out;
        HttpDns dns(engine.services(), c.url);
        EXPECT_TRUE(dns.getUrl(out));
        EXPECT_EQ(out, c.url);
        EXPECT_TRUE(log.contains(c.logged)) << log.all();
    }
    EXPECT_TRUE(engine.queuedHttpDnsJobs().empty());
}

TEST_F(HttpDnsTest, ResolverFailuresLeaveTheCacheAlone) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    const std::string before = R"({"dns":["10.9.9.9"],"expire_at":5})";
    struct Case {
        const char* name;
        Json::Value answer;
        const char* logged;
    };
    const auto json = [](const char* text) {
        Json::Value value;
        TextUtils::parseJson(text, value);
        return TestCloud::httpAnswer(200, value);
    };
    const Case cases[] = {
        {"status", TestCloud::httpAnswer(503, "busy"), "getOnlineIp:failed:busy"},
        {"not json", TestCloud::httpAnswer(200, "<html>"), "parse json failed:<html>"},
        {"status text in lower case", json(R"({"S":"ok","R":{"wifi":{"h.example":["10.0.0.1"]}}})"),
         "get httpdns failed:"},
        {"no status", json(R"({"R":{"wifi":{"h.example":["10.0.0.1"]}}})"), "get httpdns failed:"},
        {"not under wifi", json(R"({"S":"Ok","R":{"data":{"h.example":["10.0.0.1"]}}})"), "no ip list found"},
        {"other host", json(R"({"S":"Ok","R":{"wifi":{"other.example":["10.0.0.1"]}}})"), "no ip list found"},
        {"empty list", json(R"({"S":"Ok","R":{"wifi":{"h.example":[]}}})"), "no ip list found"},
        {"not a list", json(R"({"S":"Ok","R":{"wifi":{"h.example":"10.0.0.1"}}})"), "no ip list found"},
        {"not text", json(R"({"S":"Ok","R":{"wifi":{"h.example":[167772161]}}})"), "no ip list found"},
        {"not an address", json(R"({"S":"Ok","R":{"wifi":{"h.example":["evil.example/x?"]}}})"),
         "no ip list found"},
        {"R not an object", json(R"({"S":"Ok","R":[1]})"), "no ip list found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.storage->values[recordKey("h.example")] = before;
        ASSERT_TRUE(cloud->queueHttp("/gslb/", c.answer));
        testing::TestLogCapture log;
        std::string ip = "untouched";
        HttpDns dns(engine.services(), std::string("ws://h.example") + kPath);
        EXPECT_FALSE(dns.getOnlineIp(ip));
        EXPECT_EQ(ip, "untouched");
        EXPECT_TRUE(log.contains(c.logged)) << log.all();
        EXPECT_EQ(record("h.example"), before);
    }
}

TEST_F(HttpDnsTest, DiscardRemovesTheUsedAddressAndKeepsTheExpiry) {
    const std::string url = std::string("ws://h.example") + kPath;
    const int64_t expireAt = engine.nowMillis / 1000 + 100;
    putRecord("h.example", R"(["10.0.0.1","10.0.0.2","10.0.0.1"])", expireAt);

    std::string out;
    HttpDns dns(engine.services(), url);
    ASSERT_TRUE(dns.getUrl(out));
    dns.discardDns();
    EXPECT_EQ(record("h.example"),
              R"({"dns":["10.0.0.2","10.0.0.1"],"expire_at":)" + std::to_string(expireAt) + "}");

    // The address is forgotten once discarded: a second discard changes nothing.
    testing::TestLogCapture log;
    dns.discardDns();
    EXPECT_TRUE(log.contains("discardDns: mCurrentIp is empty")) << log.all();
    EXPECT_EQ(record("h.example"),
              R"({"dns":["10.0.0.2","10.0.0.1"],"expire_at":)" + std::to_string(expireAt) + "}");

    // An address no longer in the list: the record is written back unchanged.
    HttpDns other(engine.services(), url);
    ASSERT_TRUE(other.getUrl(out));
    putRecord("h.example", R"(["10.0.0.3"])", expireAt);
    other.discardDns();
    EXPECT_EQ(record("h.example"), R"({"dns":["10.0.0.3"],"expire_at":)" + std::to_string(expireAt) + "}");

    // The last address gone: the next attempt queues a look-up.
    HttpDns last(engine.services(), url);
    ASSERT_TRUE(last.getUrl(out));
    last.discardDns();
    EXPECT_EQ(record("h.example"), R"({"dns":[],"expire_at":)" + std::to_string(expireAt) + "}");
    HttpDns next(engine.services(), url);
    EXPECT_FALSE(next.getUrl(out));
    EXPECT_EQ(engine.queuedHttpDnsJobs().size(), 1u);
}

TEST_F(HttpDnsTest, DiscardWithoutRecordWritesOneTheNextReadRemoves) {
    const std::string url = std::string("ws://h.example") + kPath;
    putRecord("h.example", R"(["10.0.0.1"])", engine.nowMillis / 1000 + 100);
    std::string out;
    HttpDns dns(engine.services(), url);
    ASSERT_TRUE(dns.getUrl(out));
    engine.storage->values.clear();  // cloud control cleared the cache meanwhile
    dns.discardDns();
    EXPECT_EQ(record("h.example"), R"({"dns":null,"expire_at":0})");
    HttpDns next(engine.services(), url);
    EXPECT_FALSE(next.getUrl(out));
    EXPECT_EQ(record("h.example"), "");
}

TEST_F(HttpDnsTest, EachNetworkHasItsOwnRecord) {
    const std::string url = std::string("ws://h.example") + kPath;
    const int64_t expireAt = engine.nowMillis / 1000 + 100;
    engine.storage->values[recordKey("h.example", "WIFI", "home")] =
        R"({"dns":["10.0.0.1"],"expire_at":)" + std::to_string(expireAt) + "}";
    engine.storage->values[recordKey("h.example", "DATA", "unknown")] =
        R"({"dns":["10.0.0.2"],"expire_at":)" + std::to_string(expireAt) + "}";
    engine.storage->values[recordKey("h.example", "UNKNOWN", "unknown")] =
        R"({"dns":["10.0.0.3"],"expire_at":)" + std::to_string(expireAt) + "}";
    struct Case {
        int type;
        const char* name;
        bool registered;
        const char* expected;  // null: nothing cached
    };
    const Case cases[] = {
        {1, "home", true, "10.0.0.1"}, {2, "", true, "10.0.0.2"}, {1, "work", true, nullptr},
        {0, "", false, "10.0.0.3"},    {7, "", true, nullptr},
    };
    for (const Case& c : cases) {
        engine.connection->setNetwork(c.type, c.name);
        std::string out;
        engine.registered->connection = c.registered;
        HttpDns dns(engine.services(), url);
        EXPECT_EQ(dns.getUrl(out), c.expected != nullptr) << c.type << c.name;
        if (c.expected != nullptr) {
            EXPECT_EQ(out, std::string("ws://") + c.expected + kPath);
        }
    }
    HttpDns dns(engine.services(), url);
    EXPECT_EQ(dns.getCacheKey("x"), "x--unknown");  // a type without a name
    engine.connection->setNetwork(3, "");
    EXPECT_EQ(dns.getCacheKey("x"), "x-HOTSPOT-unknown");
}

TEST_F(HttpDnsTest, BrokenRecordsCountAsNothingCached) {
    const std::string url = std::string("ws://h.example") + kPath;
    const std::string later = std::to_string(engine.nowMillis / 1000 + 100);
    for (const std::string& text :
         {std::string("not json"), std::string("[1,2]"),
          std::string(R"({"dns":["10.0.0.1"],"expire_at":"soon"})"), std::string(R"({"dns":["10.0.0.1"]})"),
          R"({"dns":"10.0.0.1","expire_at":)" + later + "}", R"({"dns":[42],"expire_at":)" + later + "}",
          R"({"dns":["a/b"],"expire_at":)" + later + "}", R"({"dns":[],"expire_at":)" + later + "}",
          std::string(1000 + 2, '[')}) {
        engine.storage->values[recordKey("h.example")] = text;
        std::string out;
        HttpDns dns(engine.services(), url);
        EXPECT_FALSE(dns.getUrl(out)) << text;
        EXPECT_EQ(out, url);
        dns.discardDns();  // nothing was used: nothing to discard
    }
}

}  // namespace
}  // namespace yelm
