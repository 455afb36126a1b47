#include "yelm/net/OAuthProvider.h"

#include <gtest/gtest.h>

#include "yelm/base/TextUtils.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/FakeEngineServices.h"

namespace yelm {
namespace {

using testing::FakeEngineServices;
using testing::TestLogCapture;

std::string decodedScope(const std::string& scopeData) {
    std::vector<uint8_t> bytes;
    if (!CodecUtils::base64UrlDecode(scopeData.data(), static_cast<int>(scopeData.size()), bytes)) {
        return std::string();
    }
    return std::string(bytes.begin(), bytes.end());
}

std::string b64url(const std::string& text) {
    std::string out;
    CodecUtils::base64UrlEncode(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()),
                                out);
    return out;
}

// The host supplies the token, so headers are built without any token service.
struct OAuthHostManaged : ::testing::Test {
    OAuthHostManaged() {
        engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false);
        engine.auth->token = "at-secret-1";
    }
    FakeEngineServices engine;
};

TEST_F(OAuthHostManaged, HeaderFormsOfBothTypes) {
    engine.zuboDid = "zubo-9";
    engine.config->setBool(YelmConfig::Auth::Oauth::ENABLE_UPLOAD_ZUBO_DID, true);
    TestLogCapture log;
    OAuthProvider device(engine.services(), 1);
    EXPECT_EQ(device.getAuthHeader(false, false),
              "DO-TOKEN-V1 app_id:client-1,scope_data:" + b64url(R"({"d":"device-1","md":"zubo-9"})") +
                  ",access_token:at-secret-1");
    OAuthProvider developer(engine.services(), 4);
    EXPECT_EQ(developer.getAuthHeader(false, false),
              "AO-TOKEN-V1 dev_app_id:client-1,access_token:at-secret-1");
    // The client id is read again for every header.
    engine.config->setString(YelmConfig::Auth::CLIENT_ID, "client-2");
    EXPECT_EQ(developer.getAuthHeader(false, false),
              "AO-TOKEN-V1 dev_app_id:client-2,access_token:at-secret-1");

    EXPECT_TRUE(
        log.contains("getAuthHeader:AO-TOKEN-V1 dev_app_id:client-1,access_token:<redacted 11 bytes>\n"));
    EXPECT_TRUE(testing::linesWithSecrets(log, {"at-secret-1"}).empty());
}

TEST_F(OAuthHostManaged, NoTokenNoHeader) {
    engine.auth->token = "";
    OAuthProvider provider(engine.services(), 1);
    TestLogCapture log;
    EXPECT_EQ(provider.getAuthHeader(false, false), "");
    EXPECT_TRUE(log.contains("getAuthHeader:get token fail\n"));
}

TEST(OAuthProviderTest, ScopeData) {
    struct Case {
        const char* name;
        std::string zuboDid;
        bool upload;
        std::string deviceId;
        std::string json;
    } cases[] = {
        {"device only", "", true, "device-1", R"({"d":"device-1"})"},
        {"IoT id known, upload off", "zubo-9", false, "device-1", R"({"d":"device-1"})"},
        {"IoT id uploaded", "zubo-9", true, "device-1", R"({"d":"device-1","md":"zubo-9"})"},
        // Ids that need escaping still give JSON the service can read.
        {"quote in the id", "", false, "dev\"ice\\1", R"({"d":"dev\"ice\\1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        engine.deviceId = c.deviceId;
        engine.zuboDid = c.zuboDid;
        engine.config->setBool(YelmConfig::Auth::Oauth::ENABLE_UPLOAD_ZUBO_DID, c.upload);
        OAuthProvider provider(engine.services(), 1);
        const std::string scope = provider.getScopeData();
        EXPECT_EQ(scope.find('='), std::string::npos);
        EXPECT_EQ(decodedScope(scope), c.json);
    }
}

TEST(OAuthProviderTest, TokenKeyPrefixFollowsTheUploadedIoTId) {
    FakeEngineServices engine;
    engine.zuboDid = "zubo-9";
    engine.config->setBool(YelmConfig::Auth::Oauth::ENABLE_UPLOAD_ZUBO_DID, true);
    OAuthProvider provider(engine.services(), 1);
    const std::string ids = std::string("device-1") + "zubo-9";
    std::string digest;
    CodecUtils::md5Hex(reinterpret_cast<const uint8_t*>(ids.data()), static_cast<int>(ids.size()), digest);
    ASSERT_EQ(provider.getTokenKeyPrefix(), digest + "-");

    // A record stored before the IoT id was known is not found; a new one goes under the prefix.
    engine.storage->values[engine.key(1, StorageKeys::TOKEN_INFO)] =
        R"({"access_token":"at-old","refresh_token":"rt-old","expire_at":1800000000})";
    std::string access, refresh;
    int64_t expireAt = 0, refreshAt = 0;
    EXPECT_FALSE(provider.loadCachedToken(access, refresh, expireAt, refreshAt));
    provider.notifyAuthSuccess("at", "rt", 3600);
    EXPECT_NE(engine.stored(1, digest + "-" + StorageKeys::TOKEN_INFO), "");
    EXPECT_EQ(engine.stored(1, digest + "-" + StorageKeys::UPDATED_AT), std::to_string(engine.nowSeconds()));

    struct Case {
        int authType;
        bool upload;
        std::string zuboDid;
    } none[] = {{1, false, "zubo-9"}, {1, true, ""}, {4, true, "zubo-9"}};
    for (const Case& c : none) {
        FakeEngineServices e;
        e.zuboDid = c.zuboDid;
        e.config->setBool(YelmConfig::Auth::Oauth::ENABLE_UPLOAD_ZUBO_DID, c.upload);
        EXPECT_EQ(OAuthProvider(e.services(), c.authType).getTokenKeyPrefix(), "");
    }
}

TEST(OAuthProviderTest, QueryOrderAndEncoding) {
    FakeEngineServices engine;
    engine.config->setString(YelmConfig::Auth::CLIENT_ID, "cl&ent");
    engine.config->setString(YelmConfig::Auth::Oauth::CLIENT_SECRET, "s3cret ~+/=");
    engine.config->setString(YelmConfig::Auth::Oauth::REDIRECT_URL, "https://h/cb?a=1&b=2");
    OAuthProvider device(engine.services(), 1);
    const std::string scope = device.getScopeData();
    EXPECT_EQ(device.buildQuery("code-1", false), "?pt=1&scope_data=" + scope +
                                                      "&client_id=cl%26ent&client_secret=s3cret+%7E%2B%2F%3D&"
                                                      "redirect_uri=https%3A%2F%2Fh%2Fcb%3Fa%3D1%26b%3D2"
                                                      "&grant_type=authorization_code&code=code-1");
    // Outside values that would break the query are encoded too.
    EXPECT_EQ(device.buildQuery("rt&x=1", true), "?pt=1&scope_data=" + scope +
                                                     "&client_id=cl%26ent&client_secret=s3cret+%7E%2B%2F%3D&"
                                                     "redirect_uri=https%3A%2F%2Fh%2Fcb%3Fa%3D1%26b%3D2"
                                                     "&grant_type=refresh_token&refresh_token=rt%26x%3D1");
    OAuthProvider developer(engine.services(), 4);
    EXPECT_EQ(developer.buildQuery("c", false).substr(0, 22), "?pt=0&client_id=cl%26e");
}

TEST(OAuthProviderTest, UnconfiguredValuesAreLoggedAndEmpty) {
    FakeEngineServices engine;
    TestLogCapture log;
    OAuthProvider provider(engine.services(), 4);
    EXPECT_TRUE(log.contains("OAuthProvider:KEY_OAUTH_CLIENT_SECRET is not set\n"));
    EXPECT_TRUE(log.contains("OAuthProvider:KEY_OAUTH_REDIRECT_URL is not set\n"));
    EXPECT_EQ(provider.buildQuery("c", false),
              "?pt=0&client_id=client-1&client_secret=&redirect_uri=&grant_type=authorization_code&code=c");
}

TEST(OAuthProviderTest, NoAuthCodeIsAnAuthFailureWithoutARequest) {
    struct Case {
        const char* name;
        bool registered;
        const char* line;
    } cases[] = {{"empty code", true, nullptr},
                 {"no capability", false, "getAuthCode: error, AUTH_CAPABILITY not register!!!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        engine.registered->auth = c.registered;
        OAuthProvider provider(engine.services(), 1);
        TestLogCapture log;
        EXPECT_EQ(provider.getAuthHeader(false, false), "");
        ASSERT_NE(provider.getLastError(), nullptr);
        EXPECT_EQ(provider.getLastError()->code, 401);
        EXPECT_EQ(provider.getLastError()->message, "client provide empty auth code!!!");
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line));
        }
        EXPECT_FALSE(log.contains("requestToken: url:"));
    }
}

TEST(OAuthProviderTest, HybridModeTakesTheFirstTokenSetFromTheHost) {
    FakeEngineServices engine;
    engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_HYBRID, true);
    engine.auth->authorizationTokens = std::make_shared<AuthorizationTokens>();
    engine.auth->authorizationTokens->accessToken = "at-hybrid-secret";
    engine.auth->authorizationTokens->refreshToken = "rt-hybrid-secret";
    engine.auth->authorizationTokens->expiresIn = 3600;
    OAuthProvider provider(engine.services(), 1);
    TestLogCapture log;
    const std::string header = provider.getAuthHeader(false, false);
    EXPECT_NE(header.find(",access_token:at-hybrid-secret"), std::string::npos);
    EXPECT_TRUE(log.contains("requestToken: request token from client\n"));
    Json::Value stored;
    ASSERT_TRUE(TextUtils::parseJson(engine.stored(1, StorageKeys::TOKEN_INFO), stored));
    EXPECT_EQ(stored["refresh_token"].asString(), "rt-hybrid-secret");
    EXPECT_EQ(stored["expire_at"].asInt64(), engine.nowSeconds() + 3600);
    EXPECT_EQ(engine.auth->authorizationTokensCalls, 1);
    EXPECT_TRUE(testing::linesWithSecrets(log, {"at-hybrid-secret", "rt-hybrid-secret"}).empty());
}

TEST(OAuthProviderTest, HybridModeFailures) {
    struct Case {
        const char* name;
        bool registered;
        std::shared_ptr<AuthorizationTokens> tokens;
        const char* failure;  // null: nothing recorded
        const char* line;
    } cases[] = {
        {"no capability", false, nullptr, nullptr, "requestToken: error, AuthCapability not register!!!\n"},
        {"null tokens", true, nullptr, "client provide empty authorizationTokens!!!", nullptr},
        {"empty access token", true, std::make_shared<AuthorizationTokens>(AuthorizationTokens{"", "rt", 60}),
         "client provide empty accessToken!!!", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_HYBRID, true);
        engine.auth->authorizationTokens = c.tokens;
        OAuthProvider provider(engine.services(), 4);
        engine.registered->auth = c.registered;
        TestLogCapture log;
        std::string refreshToken = "untouched";
        EXPECT_EQ(provider.requestToken(refreshToken, false), "");
        EXPECT_EQ(refreshToken, "untouched");
        if (c.failure != nullptr) {
            ASSERT_NE(provider.getLastError(), nullptr);
            EXPECT_EQ(provider.getLastError()->message, c.failure);
        } else {
            EXPECT_EQ(provider.getLastError(), nullptr);
        }
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

}  // namespace
}  // namespace yelm
