#include "yelm/net/EndPoint.h"

#include <gtest/gtest.h>

#include <functional>

#include "yelm/core/DeploymentSettings.h"
#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

using testing::TestLogCapture;

// One distinct name per host, so each row shows which host it took.
EndPointHosts distinctHosts() {
    EndPointHosts h;
    h.accountProduction = "acct";
    h.accountStaging = "acct-stg";
    h.oauthAccount = "oauth";
    h.oauthPreview = "oauth-pre";
    h.cloudControlProduction = "cc";
    h.cloudControlPreview = "cc-pre";
    h.cloudControlStaging = "10.1.2.3:11999";
    h.trackerProduction = "trk";
    h.trackerPreview = "trk-pre";
    h.trackerStaging = "trk-stg";
    h.accessProduction = "acc";
    h.accessAbroad = "acc-abr";
    h.accessPreview = "acc-pre";
    h.accessPreview4test = "acc-p4t";
    h.accessStaging = "acc-stg";
    h.speechProduction = "sp";
    h.speechAbroad = "sp-abr";
    h.speechPreview = "sp-pre";
    h.speechPreview4test = "sp-p4t";
    h.speechStaging = "sp-stg";
    h.httpDns = "dns";
    return h;
}

using Getter = std::function<std::string(const EndPoint&)>;

struct Row {
    const char* name;
    Getter get;
    // Environments 0, 1, 2, 3 and 7 (unknown).
    const char* urls[5];
};

const Row kRows[] = {
    {"getAccountUrl",
     [](const EndPoint& e) { return e.getAccountUrl(); },
     {"https://acct", "https://acct", "http://acct-stg", "https://acct", "https://acct"}},
    {"getOpenAccountUrl",
     [](const EndPoint& e) { return e.getOpenAccountUrl(); },
     {"https://oauth", "https://oauth", "http://oauth-pre", "https://oauth", "https://oauth"}},
    {"getCloudControlUrl",
     [](const EndPoint& e) { return e.getCloudControlUrl(); },
     {"https://cc/yelm/v1.0/config", "https://cc-pre/yelm/v1.0/config",
      "http://10.1.2.3:11999/yelm/v1.0/config", "https://cc-pre/yelm/v1.0/config",
      "https://cc/yelm/v1.0/config"}},
    {"getTrackUrl",
     [](const EndPoint& e) { return e.getTrackUrl(); },
     {"https://trk/track/perf", "https://trk-pre/track/perf", "https://trk-stg/track/perf",
      "https://trk-pre/track/perf", "https://trk/track/perf"}},
    {"getLiteWsUrl",
     [](const EndPoint& e) { return e.getLiteWsUrl(); },
     {"ws://acc/speech/v1.0/longaccess", "ws://acc-pre/speech/v1.0/longaccess",
      "ws://acc-stg/speech/v1.0/longaccess", "ws://acc-p4t/speech/v1.0/longaccess",
      "ws://acc/speech/v1.0/longaccess"}},
    {"getWsUrl",
     [](const EndPoint& e) { return e.getWsUrl(); },
     {"wss://sp/speech/v1.0/longaccess", "wss://sp-pre/speech/v1.0/longaccess",
      "ws://sp-stg/speech/v1.0/longaccess", "wss://sp-p4t/speech/v1.0/longaccess",
      "wss://sp/speech/v1.0/longaccess"}},
    {"getHijackDetectWsUrl",
     [](const EndPoint& e) { return e.getHijackDetectWsUrl(); },
     {"ws://acc/speech/v1.0/hijack_detect", "ws://acc-pre/speech/v1.0/hijack_detect",
      "ws://acc-stg/speech/v1.0/hijack_detect", "ws://acc-p4t/speech/v1.0/hijack_detect",
      "ws://acc-stg/speech/v1.0/hijack_detect"}},
    {"getHijackDetectWssUrl",
     [](const EndPoint& e) { return e.getHijackDetectWssUrl(); },
     {"wss://sp/speech/v1.0/hijack_detect", "wss://sp-pre/speech/v1.0/hijack_detect",
      "ws://acc-stg/speech/v1.0/hijack_detect", "wss://sp-pre/speech/v1.0/hijack_detect",
      "ws://acc-stg/speech/v1.0/hijack_detect"}},
};

constexpr int kEnvironments[] = {0, 1, 2, 3, 7};

TEST(EndPointTest, EveryRowOfTheTablePerEnvironment) {
    const EndPointUrls urls(distinctHosts());
    for (size_t e = 0; e < 5; ++e) {
        auto config = std::make_shared<YelmConfig>();
        config->setInt(YelmConfig::Yelm::ENV, kEnvironments[e]);
        EndPoint endPoint(config, urls);
        for (const Row& row : kRows) {
            EXPECT_EQ(row.get(endPoint), row.urls[e]) << row.name << " env " << kEnvironments[e];
        }
    }
}

TEST(EndPointTest, MissingEnvironmentIsProduction) {
    const EndPointUrls urls(distinctHosts());
    auto config = std::make_shared<YelmConfig>();
    // The store registers "yelm.env" 0; a store of another kind under the key reads as missing too.
    config->setString(YelmConfig::Yelm::ENV, "2");
    EndPoint endPoint(config, urls);
    for (const Row& row : kRows) {
        EXPECT_EQ(row.get(endPoint), row.urls[0]) << row.name;
    }
}

TEST(EndPointTest, AbroadChangesOnlyProductionLongConnection) {
    const EndPointUrls urls(distinctHosts());
    for (size_t e = 0; e < 5; ++e) {
        auto config = std::make_shared<YelmConfig>();
        config->setInt(YelmConfig::Yelm::ENV, kEnvironments[e]);
        config->setBool(YelmConfig::Connection::ENABLE_ABROAD_URL, true);
        EndPoint endPoint(config, urls);
        bool production = kEnvironments[e] == 0 || kEnvironments[e] == 7;
        for (const Row& row : kRows) {
            std::string expected = row.urls[e];
            if (production && std::string(row.name) == "getLiteWsUrl") {
                expected = "ws://acc-abr/speech/v1.0/longaccess";
            } else if (production && std::string(row.name) == "getWsUrl") {
                expected = "wss://sp-abr/speech/v1.0/longaccess";
            }
            EXPECT_EQ(row.get(endPoint), expected) << row.name << " env " << kEnvironments[e];
        }
    }
}

TEST(EndPointTest, ExternalConnectUrlReplacesOnlyTheLongConnection) {
    const EndPointUrls urls(distinctHosts());
    for (const char* external : {"ws://127.0.0.1:9/anything", ""}) {
        for (size_t e = 0; e < 5; ++e) {
            auto config = std::make_shared<YelmConfig>();
            config->setInt(YelmConfig::Yelm::ENV, kEnvironments[e]);
            config->setString(YelmConfig::Connection::EXTERNAL_CONNECT_URL, external);
            EndPoint endPoint(config, urls);
            TestLogCapture log;
            for (const Row& row : kRows) {
                std::string name = row.name;
                bool longConnection = name == "getLiteWsUrl" || name == "getWsUrl";
                EXPECT_EQ(row.get(endPoint), longConnection ? external : row.urls[e]) << name;
            }
            EXPECT_TRUE(log.contains(std::string("getLiteWsUrl: use externalUrl ") + external));
            EXPECT_TRUE(log.contains(std::string("getWsUrl: use externalUrl ") + external));
        }
    }
}

TEST(EndPointTest, ReferencesOutliveTheEndPoint) {
    const EndPointUrls urls(distinctHosts());
    const std::string* url = nullptr;
    {
        EndPoint endPoint(std::make_shared<YelmConfig>(), urls);
        url = &endPoint.getTrackUrl();
    }
    EXPECT_EQ(*url, "https://trk/track/perf");
}

TEST(EndPointHostsTest, KindReplacesItsHostInEveryEnvironment) {
    const EndPointHosts base = distinctHosts();
    EndPointHosts h = base.replaced({{"access", "127.0.0.1:18002"}, {"cloud_control", "localhost:18001"}});
    for (const std::string* host :
         {&h.accessProduction, &h.accessAbroad, &h.accessPreview, &h.accessPreview4test, &h.accessStaging}) {
        EXPECT_EQ(*host, "127.0.0.1:18002");
    }
    // The staging cloud-control port goes with the replaced host.
    for (const std::string* host :
         {&h.cloudControlProduction, &h.cloudControlPreview, &h.cloudControlStaging}) {
        EXPECT_EQ(*host, "localhost:18001");
    }
    EXPECT_EQ(h.speechProduction, base.speechProduction);
    EXPECT_EQ(h.accountStaging, base.accountStaging);
    EXPECT_EQ(h.httpDns, base.httpDns);

    const EndPointUrls urls(h);
    EXPECT_EQ(urls.liteWsStaging, "ws://127.0.0.1:18002/speech/v1.0/longaccess");
    EXPECT_EQ(urls.cloudControlStaging, "http://localhost:18001/yelm/v1.0/config");
}

TEST(EndPointHostsTest, ServiceUrlsOfOtherComponents) {
    const EndPointUrls urls(distinctHosts());
    EXPECT_EQ(urls.rsaKeyProduction, "https://acct/ws/session/rsa/public");
    EXPECT_EQ(urls.rsaKeyStaging, "http://acct-stg/ws/session/rsa/public");
    EXPECT_EQ(urls.httpDns, "https://dns/gslb/");
}

TEST(EndPointHostsTest, BuiltInStagingCloudControlCarriesItsPort) {
    const std::string& staging = EndPointHosts::builtIn().cloudControlStaging;
    ASSERT_GE(staging.size(), 6u);
    EXPECT_EQ(staging.substr(staging.size() - 6), ":11999");
}

// The process's table follows installed settings, and only in a test-endpoints build.
TEST(EndPointHostsTest, ActiveTableTakesReplacementsOnlyInATestEndpointsBuild) {
    const std::string& before = EndPointUrls::active().liteWsProduction;
    const std::string beforeCopy = before;
    EXPECT_EQ(before, EndPointUrls(EndPointHosts::builtIn()).liteWsProduction);

    DeploymentSettings::install(std::make_shared<const DeploymentSettings>(
        DeploymentSettings::parse(R"({"test_endpoints": {"hosts": {"access": "127.0.0.1:18002"}}})",
                                  DeploymentSettings::testEndpointsBuild())));
    auto config = std::make_shared<YelmConfig>();
    EndPoint endPoint(config);
    if (DeploymentSettings::testEndpointsBuild()) {
        EXPECT_EQ(endPoint.getLiteWsUrl(), "ws://127.0.0.1:18002/speech/v1.0/longaccess");
        EXPECT_EQ(endPoint.getHijackDetectWsUrl(), "ws://127.0.0.1:18002/speech/v1.0/hijack_detect");
    } else {
        EXPECT_EQ(endPoint.getLiteWsUrl(), beforeCopy);
    }
    EXPECT_EQ(before, beforeCopy);  // a reference taken earlier still holds its text

    DeploymentSettings::install(nullptr);
    EXPECT_EQ(EndPoint(config).getLiteWsUrl(), beforeCopy);
}

}  // namespace
}  // namespace yelm
