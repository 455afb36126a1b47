// The token providers against the token services of the local test cloud, over https with the test CA. The
// cloud checks each request strictly (piece order, encodings, the anonymous signature and
// encrypted API key) and issues real tokens, which later refreshes must present.
#include <gtest/gtest.h>

#include "yelm/base/TextUtils.h"
#include "yelm/core/EngineComponents.h"
#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/core/Worker.h"
#include "yelm/net/AnonymousProvider.h"
#include "yelm/net/CloudControl.h"
#include "yelm/net/DeviceTokenProvider.h"
#include "yelm/net/FakeEngineServices.h"
#include "yelm/net/HttpDns.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/net/OAuthProvider.h"
#include "yelm/net/UrlUtils.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using testing::FakeEngineServices;
using testing::TestLogCapture;

constexpr std::chrono::seconds kEventWait{10};

// A provider's engine whose token URLs, trust roots and anonymous key are the cloud's.
struct CloudEngine : FakeEngineServices {
    explicit CloudEngine(TestCloud* cloud) : info(cloud->info()) {
        realEndpoints = true;
        settings = DeploymentSettings::current();
        config->setInt(YelmConfig::Connection::CONNECT_TIMEOUT, 10);
        const Json::Value& oauth = info["oauth"];
        config->setString(YelmConfig::Auth::CLIENT_ID, oauth["client_id"].asString());
        config->setString(YelmConfig::Auth::Oauth::CLIENT_SECRET, oauth["client_secret"].asString());
        config->setString(YelmConfig::Auth::Oauth::REDIRECT_URL, oauth["redirect_url"].asString());
        auth->authCode = oauth["auth_code"].asString();
        const Json::Value& anonymous = info["anonymous"];
        config->setString(YelmConfig::Auth::Anonymous::API_KEY, anonymous["api_key"].asString());
        config->setString(YelmConfig::Auth::Anonymous::SIGN_SECRET, anonymous["sign_secret"].asString());
        config->setString(YelmConfig::Auth::Anonymous::PACKAGE_NAME, anonymous["package_name"].asString());
        config->setString(YelmConfig::Auth::Anonymous::CERT_MD5, anonymous["cert_md5"].asString());
        config->setString(YelmConfig::Auth::Anonymous::CERT_SHA256, anonymous["cert_sha256"].asString());
        config->setString(YelmConfig::Auth::DeviceToken::SIGN, "device-sign-1");
    }

    // The stored identity uses the cloud's client id.
    std::string storedRecord(int authType) const {
        auto it = storage->values.find(info["oauth"]["client_id"].asString() + "_" + deviceId + "_" +
                                       StorageManager::schemeTag(authType) + "_" + StorageKeys::TOKEN_INFO);
        return it == storage->values.end() ? std::string() : it->second;
    }
    Json::Value record(int authType) const {
        Json::Value value;
        TextUtils::parseJson(storedRecord(authType), value);
        return value;
    }
    // Every configured secret, raw and form-encoded, and the given issued ones.
    std::vector<std::string> secrets(std::vector<std::string> issued = {}) const {
        std::vector<std::string> all = std::move(issued);
        for (const char* name : {"client_secret", "auth_code"}) {
            const std::string value = info["oauth"][name].asString();
            std::string encoded;
            UrlUtils::encode(value, encoded);
            all.push_back(value);
            all.push_back(encoded);
        }
        for (const char* name : {"api_key", "sign_secret"}) {
            all.push_back(info["anonymous"][name].asString());
        }
        all.push_back("device-sign-1");
        return all;
    }

    const Json::Value info;
};

Json::Value waitForToken(TestCloud* cloud, const std::string& path, int64_t since) {
    Json::Value match;
    match["type"] = "http";
    match["path"] = path;
    return cloud->waitFor(match, since, kEventWait);
}

// The header of one fetch and the token service's record of the request it made to `path`.
struct Fetched {
    std::string header;
    Json::Value event;
};
Fetched fetchToken(TestCloud* cloud, IAuthProvider& provider, bool forceRefresh, bool needTrack,
                   const std::string& path) {
    const int64_t since = cloud->lastSeq();
    Fetched fetched{provider.getAuthHeader(forceRefresh, needTrack), Json::Value()};
    fetched.event = waitForToken(cloud, path, since);
    return fetched;
}

// Form pieces of a recorded request body, in order.
std::vector<std::string> formNames(const Json::Value& event) {
    std::vector<std::string> names;
    for (const std::string& piece : TextUtils::split(event["body"].asString(), '&')) {
        names.push_back(piece.substr(0, piece.find('=')));
    }
    return names;
}

// The raw value of a pair ("query_pairs" or "form") of a recorded request.
std::string pairValue(const Json::Value& event, const char* pairs, const std::string& name) {
    for (const Json::Value& pair : event[pairs]) {
        if (pair[0].asString() == name) {
            return pair[1].asString();
        }
    }
    return "<absent>";
}

std::string queryValue(const Json::Value& event, const std::string& name) {
    return pairValue(event, "query_pairs", name);
}

void expectAccepted(const Json::Value& event) {
    ASSERT_FALSE(event.isNull());
    EXPECT_TRUE(event["tls"].asBool());
    EXPECT_TRUE(event["errors"].empty()) << event["errors"].toStyledString();
    EXPECT_EQ(event["status"].asInt(), 200);
}

std::string tokenOf(const std::string& header) {
    const std::string key = ",access_token:";
    const size_t at = header.find(key);
    if (at == std::string::npos) {
        return std::string();
    }
    const size_t end = header.find(',', at + key.size());
    return header.substr(at + key.size(),
                         end == std::string::npos ? std::string::npos : end - at - key.size());
}

// ---- OAuth (types 1 and 4)

TEST(AuthProviderCloudTest, OAuthCodeGrantThenRefreshGrant) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    for (int type : {1, 4}) {
        SCOPED_TRACE(type);
        CloudEngine engine(cloud);
        TestLogCapture log;
        OAuthProvider provider(engine.services(), type);

        const auto [header, event] = fetchToken(cloud, provider, false, true, OAuthProvider::TOKEN_PATH);
        expectAccepted(event);
        EXPECT_TRUE(event["checks"]["client_secret_form_exact"].asBool());
        EXPECT_TRUE(event["checks"]["redirect_uri_form_exact"].asBool());
        EXPECT_TRUE(event["checks"]["param_order"].asBool());
        EXPECT_EQ(event["method"].asString(), "GET");
        EXPECT_EQ(queryValue(event, "pt"), type == 1 ? "1" : "0");
        EXPECT_EQ(queryValue(event, "grant_type"), "authorization_code");
        const std::string first = tokenOf(header);
        ASSERT_FALSE(first.empty()) << header;
        EXPECT_EQ(header.rfind(type == 1 ? "DO-TOKEN-V1 app_id:" : "AO-TOKEN-V1 dev_app_id:", 0), 0u);
        EXPECT_EQ(provider.getTrackData()["status"].asInt(), AuthProvider::kTrackNewToken);
        Json::Value stored = engine.record(type);
        EXPECT_EQ(stored["access_token"].asString(), first);
        EXPECT_EQ(stored["expire_at"].asInt64(), engine.nowSeconds() + 3600);
        EXPECT_TRUE(stored.isMember("refresh_at"));
        const std::string issuedRefresh = stored["refresh_token"].asString();

        // A forced fetch after the minimum interval presents the issued refresh token.
        engine.setNowSeconds(engine.nowSeconds() + 30);
        const auto [refreshed, refresh] = fetchToken(cloud, provider, true, true, OAuthProvider::TOKEN_PATH);
        expectAccepted(refresh);
        EXPECT_TRUE(refresh["checks"]["param_order"].asBool());
        EXPECT_EQ(queryValue(refresh, "grant_type"), "refresh_token");
        EXPECT_EQ(queryValue(refresh, "refresh_token"), issuedRefresh);
        EXPECT_NE(tokenOf(refreshed), first);
        EXPECT_EQ(engine.record(type)["access_token"].asString(), tokenOf(refreshed));
        EXPECT_EQ(provider.getTrackData()["status"].asInt(), AuthProvider::kTrackRefreshToken);

        EXPECT_TRUE(log.contains("requestToken: url: https://"));
        EXPECT_TRUE(testing::linesWithSecrets(log, engine.secrets({first, issuedRefresh, tokenOf(refreshed)}))
                        .empty());
    }
}

TEST(AuthProviderCloudTest, OAuthHybridRefreshStillGoesToTheService) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    CloudEngine engine(cloud);
    OAuthProvider provider(engine.services(), 1);
    ASSERT_FALSE(provider.getAuthHeader(false, false).empty());
    const std::string issuedRefresh = engine.record(1)["refresh_token"].asString();

    engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_HYBRID, true);
    engine.setNowSeconds(engine.nowSeconds() + 3600);  // expired: a refresh is due
    const auto [header, event] = fetchToken(cloud, provider, false, false, OAuthProvider::TOKEN_PATH);
    EXPECT_FALSE(header.empty());
    expectAccepted(event);
    EXPECT_EQ(queryValue(event, "refresh_token"), issuedRefresh);
    EXPECT_EQ(engine.auth->authorizationTokensCalls, 0);
}

TEST(AuthProviderCloudTest, OAuthFailures) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* name;
        Json::Value scripted;  // null: the service's own answer
        const char* authCode;  // null: the right one
        int errorCode;         // 0: nothing recorded
        const char* errorMessage;
    } cases[] = {
        {"refused code", Json::Value(), "wrong-code", 401, nullptr},
        {"no answer", TestCloud::action("close"), nullptr, 40010006,
         "connect fail in OAuthProvider::requestToken"},
        {"not JSON", TestCloud::httpAnswer(200, "access_token=x"), nullptr, 0, nullptr},
        {"no access token", TestCloud::httpAnswer(200, Json::Value(Json::objectValue)), nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cloud->reset());
        CloudEngine engine(cloud);
        if (c.authCode != nullptr) {
            engine.auth->authCode = c.authCode;
        }
        if (!c.scripted.isNull()) {
            ASSERT_TRUE(cloud->queueHttp(OAuthProvider::TOKEN_PATH, c.scripted));
        }
        TestLogCapture log;
        OAuthProvider provider(engine.services(), 1);
        const auto [header, event] = fetchToken(cloud, provider, false, false, OAuthProvider::TOKEN_PATH);
        EXPECT_EQ(header, "");
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(engine.storedRecord(1), "");
        std::shared_ptr<YelmError> error = provider.getLastError();
        if (c.errorCode == 0) {
            EXPECT_EQ(error, nullptr);
        } else {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->code, c.errorCode);
            if (c.errorMessage != nullptr) {
                EXPECT_EQ(error->message, c.errorMessage);
            } else {
                EXPECT_NE(error->message.find("code does not match"), std::string::npos) << error->message;
            }
            EXPECT_TRUE(
                log.contains("requestToken:send http request fail, code:" + std::to_string(c.errorCode)));
        }
        EXPECT_TRUE(testing::linesWithSecrets(log, engine.secrets()).empty());
    }
}

// ---- Device token (type 3)

TEST(AuthProviderCloudTest, DeviceTokenNewThenRefresh) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    Json::Value options;
    options["device_sign"] = "device-sign-1";
    ASSERT_TRUE(cloud->setOptions(options));
    CloudEngine engine(cloud);
    TestLogCapture log;
    DeviceTokenProvider provider(engine.services());

    const auto [header, event] = fetchToken(cloud, provider, false, false, DeviceTokenProvider::TOKEN_PATH);
    expectAccepted(event);
    EXPECT_EQ(event["method"].asString(), "POST");
    EXPECT_EQ(formNames(event), (std::vector<std::string>{"client_id", "device", "sign"}));
    EXPECT_EQ(header, "TP-TOKEN-V1 app_id:" + engine.info["oauth"]["client_id"].asString() +
                          ",access_token:" + tokenOf(header));
    Json::Value stored = engine.record(3);
    EXPECT_EQ(stored["access_token"].asString(), tokenOf(header));
    EXPECT_FALSE(stored.isMember("refresh_at"));
    const std::string issuedRefresh = stored["refresh_token"].asString();

    // No refresh limit for this type: a forced fetch right away refreshes.
    const auto [refreshed, refresh] =
        fetchToken(cloud, provider, true, false, DeviceTokenProvider::REFRESH_PATH);
    expectAccepted(refresh);
    EXPECT_EQ(formNames(refresh), (std::vector<std::string>{"client_id", "device", "refresh_token", "sign"}));
    EXPECT_EQ(pairValue(refresh, "form", "refresh_token"), issuedRefresh);
    EXPECT_NE(tokenOf(refreshed), tokenOf(header));

    EXPECT_TRUE(
        testing::linesWithSecrets(log, engine.secrets({tokenOf(header), issuedRefresh, tokenOf(refreshed)}))
            .empty());
}

TEST(AuthProviderCloudTest, DeviceTokenAnswers) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* name;
        Json::Value scripted;
        bool authFailure;
        int errorCode;
    } cases[] = {
        {"refused by code", Json::Value(), true, 401},
        {"code 0 without result", TestCloud::httpAnswer(200, Json::Value(Json::objectValue)), false, 0},
        {"no answer", TestCloud::action("close"), false, 40010006},
        {"status 503", TestCloud::httpAnswer(503, "busy"), true, 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cloud->reset());
        Json::Value options;
        options["device_sign"] = "another-sign";  // the service refuses this device
        ASSERT_TRUE(cloud->setOptions(options));
        if (!c.scripted.isNull()) {
            ASSERT_TRUE(cloud->queueHttp(DeviceTokenProvider::TOKEN_PATH, c.scripted));
        }
        CloudEngine engine(cloud);
        TestLogCapture log;
        DeviceTokenProvider provider(engine.services());
        EXPECT_EQ(provider.getAuthHeader(false, false), "");
        EXPECT_EQ(engine.storedRecord(3), "");
        std::shared_ptr<YelmError> error = provider.getLastError();
        if (c.errorCode == 0) {
            EXPECT_EQ(error, nullptr);
        } else {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->code, c.errorCode);
        }
        if (std::string(c.name) == "refused by code") {
            EXPECT_TRUE(log.contains("requestToken: response error, {\"code\":40110003"));
        }
        if (c.errorCode == 40010006) {
            EXPECT_EQ(error->message, "connect fail in DeviceTokenProvider::requestToken");
        }
        EXPECT_TRUE(testing::linesWithSecrets(log, engine.secrets()).empty());
    }
}

TEST(AuthProviderCloudTest, DeviceTokenRefusalClearsTheCachedToken) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    CloudEngine engine(cloud);
    DeviceTokenProvider provider(engine.services());
    provider.notifyAuthSuccess("at-old", "rt-never-issued", 100);  // within 300 s of expiry: refreshed
    const auto [header, event] = fetchToken(cloud, provider, false, false, DeviceTokenProvider::REFRESH_PATH);
    EXPECT_EQ(header, "");
    ASSERT_FALSE(event.isNull());
    EXPECT_EQ(engine.storedRecord(3), "");
    ASSERT_NE(provider.getLastError(), nullptr);
    EXPECT_EQ(provider.getLastError()->code, 401);
}

// ---- Anonymous application (types 5 and 6)

TEST(AuthProviderCloudTest, AnonymousNewThenRefresh) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    for (int type : {5, 6}) {
        SCOPED_TRACE(type);
        CloudEngine engine(cloud);
        TestLogCapture log;
        AnonymousProvider provider(engine.services(), type);

        const auto [header, event] = fetchToken(cloud, provider, false, false, AnonymousProvider::TOKEN_PATH);
        expectAccepted(event);
        for (const char* check : {"signature_sha1", "signature_adler32", "api_key", "param_order"}) {
            EXPECT_TRUE(event["checks"][check].asBool()) << check;
        }
        EXPECT_EQ(header.rfind(type == 5 ? "AA-TOKEN-V1 client_id:" : "DAA-TOKEN-V1 client_id:", 0), 0u);
        const std::string first = tokenOf(header);
        ASSERT_FALSE(first.empty()) << header;
        Json::Value stored = engine.record(type);
        EXPECT_FALSE(stored.isMember("refresh_at"));
        const std::string issuedRefresh = stored["refresh_token"].asString();

        const auto [refreshed, refresh] =
            fetchToken(cloud, provider, true, false, AnonymousProvider::REFRESH_PATH);
        expectAccepted(refresh);
        EXPECT_EQ(pairValue(refresh, "form", "refresh_token"), issuedRefresh);
        EXPECT_NE(tokenOf(refreshed), first);

        EXPECT_TRUE(log.contains("requestParams:grant_type=refresh_token&refresh_token=<redacted"));
        EXPECT_TRUE(testing::linesWithSecrets(log, engine.secrets({first, issuedRefresh, tokenOf(refreshed)}))
                        .empty());
    }
}

TEST(AuthProviderCloudTest, AnonymousAnswers) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* name;
        Json::Value scripted;
        const char* line;
        int errorCode;  // 0: nothing recorded
    } cases[] = {
        {"refused by code", Json::Value(), "auth failed:{\"code\":40110004", 0},
        {"no code", TestCloud::httpAnswer(200, Json::Value(Json::objectValue)),
         "response json not correct:{}", 0},
        {"not JSON", TestCloud::httpAnswer(200, "ok"), "parse json failed:<2 bytes>", 0},
        {"no answer", TestCloud::action("close"), "requestToken:send http request fail, code:40010006",
         40010006},
        {"status 500", TestCloud::httpAnswer(500, "oops"), "requestToken:send http request fail, code:500",
         401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cloud->reset());
        if (!c.scripted.isNull()) {
            ASSERT_TRUE(cloud->queueHttp(AnonymousProvider::REFRESH_PATH, c.scripted));
        }
        CloudEngine engine(cloud);
        AnonymousProvider provider(engine.services(), 5);
        // A valid token whose forced refresh the service refuses (this refresh token was never issued).
        provider.notifyAuthSuccess("at-cached", "rt-never-issued", 3600);
        const std::string before = engine.storedRecord(5);
        TestLogCapture log;
        EXPECT_EQ(provider.getAuthHeader(true, false), "");
        EXPECT_TRUE(log.contains(c.line)) << log.all();
        std::shared_ptr<YelmError> error = provider.getLastError();
        if (c.errorCode == 0) {
            // Unlike the device-token service, a refusal keeps the cached token.
            EXPECT_EQ(error, nullptr);
            EXPECT_EQ(engine.storedRecord(5), before);
        } else {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->code, c.errorCode);
            if (c.errorCode == 40010006) {
                EXPECT_EQ(error->message, "connect fail in AppAnonymousProvider::requestToken");
            }
        }
        EXPECT_TRUE(testing::linesWithSecrets(log, engine.secrets({"at-cached", "rt-never-issued"})).empty());
    }
}

// ---- Every request builder

// An outside value full of reserved characters reaches each service as one form-encoded value, so that it
// adds no pair of its own.
TEST(RequestEncodingTest, ReservedCharactersStayInsideTheirValue) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    const std::string value = "v&x=1 +%/?#;\xC3\xA9";
    struct Case {
        const char* name;
        const char* path;
        const char* pairs;  // "query_pairs" or "form"
        std::vector<std::string> names;
        std::function<void()> send;
    };
    const std::string keyUrl = "http://" + cloud->httpHost() + "/ws/session/rsa/public";
    const Case cases[] = {
        {"oauth",
         OAuthProvider::TOKEN_PATH,
         "query_pairs",
         {"client_id", "code"},
         [&] {
             CloudEngine engine(cloud);
             engine.config->setString(YelmConfig::Auth::CLIENT_ID, value);
             engine.auth->authCode = value;
             OAuthProvider(engine.services(), 1).getAuthHeader(false, false);
         }},
        {"device token",
         DeviceTokenProvider::TOKEN_PATH,
         "form",
         {"client_id", "sign"},
         [&] {
             CloudEngine engine(cloud);
             engine.config->setString(YelmConfig::Auth::CLIENT_ID, value);
             engine.config->setString(YelmConfig::Auth::DeviceToken::SIGN, value);
             DeviceTokenProvider(engine.services()).getAuthHeader(false, false);
         }},
        {"anonymous",
         AnonymousProvider::TOKEN_PATH,
         "form",
         {"client_id", "device_id", "package_name"},
         [&] {
             CloudEngine engine(cloud);
             engine.config->setString(YelmConfig::Auth::CLIENT_ID, value);
             engine.config->setString(YelmConfig::Auth::Anonymous::PACKAGE_NAME, value);
             engine.deviceId = value;
             AnonymousProvider(engine.services(), 5).getAuthHeader(false, false);
         }},
        {"cloud control",
         "/yelm/v1.0/config",
         "query_pairs",
         {"client_id", "did"},
         [&] {
             testing::FakeEngineServices engine;
             engine.config->setString(YelmConfig::Auth::CLIENT_ID, value);
             EngineServices services = engine.services();
             services.deviceId = value;
             CloudControl(services).checkConfig();
         }},
        {"http-dns",
         "/gslb/",
         "query_pairs",
         {"did"},
         [&] {
             testing::FakeEngineServices engine;
             EngineServices services = engine.services();
             services.deviceId = value;
             std::string ip;
             HttpDns(services, "ws://h.example/speech/v1.0/longaccess").getOnlineIp(ip);
         }},
        {"transport key",
         "/ws/session/rsa/public",
         "query_pairs",
         {"client_id", "device_id"},
         [&] {
             testing::EngineBuilder builder;
             builder.config->setString(YelmConfig::Auth::CLIENT_ID, value);
             builder.clientInfo = testing::clientInfoWithDevice(value);
             builder.components.httpGet = EngineComponents::defaults().httpGet;
             std::shared_ptr<EngineImpl> engine = builder.make();
             const int64_t since = cloud->lastSeq();
             engine->getWorker().addRefreshRsaKeyJob(keyUrl);
             waitForToken(cloud, "/ws/session/rsa/public", since);
             engine->release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t since = cloud->lastSeq();
        c.send();
        const Json::Value event = waitForToken(cloud, c.path, since);
        ASSERT_FALSE(event.isNull());
        for (const std::string& name : c.names) {
            EXPECT_EQ(pairValue(event, c.pairs, name), "v%26x%3D1+%2B%25%2F%3F%23%3B%C3%A9") << name;
        }
        EXPECT_EQ(pairValue(event, c.pairs, "x"), "<absent>") << "no pair of its own";
    }
}

}  // namespace
}  // namespace yelm
