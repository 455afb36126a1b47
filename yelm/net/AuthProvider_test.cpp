#include "yelm/net/AuthProvider.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <thread>

#include "yelm/base/TextUtils.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/net/AuthProviderFactory.h"
#include "yelm/net/FakeEngineServices.h"

namespace yelm {
namespace {

using testing::FakeEngineServices;
using testing::TestLogCapture;

// The base under test, with a token service that answers from a script and records what it was asked.
class ScriptedProvider : public AuthProvider {
  public:
    struct Call {
        std::string refreshToken;
        bool isRefresh;
    };

    ScriptedProvider(EngineServices engine, int authType) : AuthProvider(std::move(engine), authType) {}

    std::string getAuthHeader(bool forceRefresh, bool needTrack) override {
        return getAccessToken(forceRefresh, needTrack);
    }
    std::string requestToken(std::string& refreshToken, bool isRefresh) override {
        calls.push_back({refreshToken, isRefresh});
        if (onRequest) {
            onRequest();
        }
        if (!answer.empty()) {
            refreshToken = "rt-" + answer;
            notifyAuthSuccess(answer, refreshToken, lifetime);
        }
        return answer;
    }

    std::vector<Call> calls;
    std::string answer = "at-new";
    int lifetime = 3600;
    std::function<void()> onRequest;
};

Json::Value record(const FakeEngineServices& engine, int authType) {
    Json::Value value;
    TextUtils::parseJson(engine.stored(authType, StorageKeys::TOKEN_INFO), value);
    return value;
}

void seedRecord(FakeEngineServices& engine, int authType, int64_t expireAt, int64_t refreshAt = 0,
                const std::string& refreshToken = "rt-cached") {
    Json::Value value;
    value["access_token"] = "at-cached";
    value["refresh_token"] = refreshToken;
    value["expire_at"] = Json::Int64(expireAt);
    if (refreshAt != 0) {
        value["refresh_at"] = Json::Int64(refreshAt);
    }
    std::string text;
    TextUtils::json2text(value, text);
    engine.storage->values[engine.key(authType, StorageKeys::TOKEN_INFO)] = text;
}

void seedUpdatedAt(FakeEngineServices& engine, int authType, int64_t seconds) {
    engine.storage->values[engine.key(authType, StorageKeys::UPDATED_AT)] = std::to_string(seconds);
}

TEST(AuthProviderTest, ConstructionLogsWhatIsMissing) {
    struct Case {
        const char* name;
        std::function<void(FakeEngineServices&)> change;
        const char* line;
    } cases[] = {
        {"no client id", [](FakeEngineServices& e) { e.config = std::make_shared<YelmConfig>(); },
         "AuthProvider:KEY_CLIENT_ID is not set\n"},
        {"empty device id", [](FakeEngineServices& e) { e.deviceId.clear(); },
         "AuthProvider:deviceId is not set\n"},
        {"no auth capability", [](FakeEngineServices& e) { e.registered->auth = false; },
         "AuthProvider: error, AuthCapability not register!!!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        c.change(engine);
        TestLogCapture log;
        ScriptedProvider provider(engine.services(), 1);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_TRUE(log.contains("AuthProvider: env=0\n"));
    }
}

TEST(AuthProviderTest, WithoutCacheANewTokenIsRequestedAndStored) {
    FakeEngineServices engine;
    ScriptedProvider provider(engine.services(), 1);
    EXPECT_EQ(provider.getAccessToken(false, true), "at-new");
    ASSERT_EQ(provider.calls.size(), 1u);
    EXPECT_FALSE(provider.calls[0].isRefresh);
    EXPECT_EQ(provider.getTrackData()["type"].asString(), "gettoken");
    EXPECT_EQ(provider.getTrackData()["status"].asInt(), AuthProvider::kTrackNewToken);
    EXPECT_EQ(provider.getTrackData()["timestamp"].asInt64(), engine.nowMillis.load());

    // The stored token serves the next fetch.
    EXPECT_EQ(provider.getAccessToken(false, true), "at-new");
    EXPECT_EQ(provider.calls.size(), 1u);
    EXPECT_EQ(provider.getTrackData()["status"].asInt(), AuthProvider::kTrackCachedToken);
    EXPECT_EQ(provider.getTrackData()["result"].asInt(), 0);
}

TEST(AuthProviderTest, CachedTokenServesUntilFiveMinutesBeforeExpiry) {
    struct Case {
        int64_t expiresAhead;
        bool refreshed;
    } cases[] = {{3600, false}, {301, false}, {300, false}, {299, true}, {0, true}, {-100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiresAhead);
        FakeEngineServices engine;
        seedRecord(engine, 1, engine.nowSeconds() + c.expiresAhead);
        ScriptedProvider provider(engine.services(), 1);
        const std::string token = provider.getAccessToken(false, false);
        if (c.refreshed) {
            EXPECT_EQ(token, "at-new");
            ASSERT_EQ(provider.calls.size(), 1u);
            EXPECT_TRUE(provider.calls[0].isRefresh);
            EXPECT_EQ(provider.calls[0].refreshToken, "rt-cached");
        } else {
            EXPECT_EQ(token, "at-cached");
            EXPECT_TRUE(provider.calls.empty());
        }
    }
}

TEST(AuthProviderTest, ForcedFetchRefreshesAValidToken) {
    FakeEngineServices engine;
    seedRecord(engine, 4, engine.nowSeconds() + 3600);
    ScriptedProvider provider(engine.services(), 4);
    EXPECT_EQ(provider.getAccessToken(true, true), "at-new");
    ASSERT_EQ(provider.calls.size(), 1u);
    EXPECT_TRUE(provider.calls[0].isRefresh);
    EXPECT_EQ(provider.getTrackData()["status"].asInt(), AuthProvider::kTrackRefreshToken);
}

TEST(AuthProviderTest, RefreshLimitHoldsBackTypesOneAndFourOnly) {
    // updated_at 10 s ago, min interval 30 s: a forced refresh of a valid token falls back to the cached one,
    // of an expired one gives nothing; other types are never held back.
    struct Case {
        int authType;
        int64_t expiresAhead;
        const char* expected;
        bool requested;
    } cases[] = {
        {1, 3600, "at-cached", false}, {4, 3600, "at-cached", false},
        {1, 100, "", false},           {4, -1, "", false},
        {2, 100, "at-new", true},      {3, 100, "at-new", true},
        {5, 100, "at-new", true},      {6, 3600, "at-new", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authType);
        FakeEngineServices engine;
        seedRecord(engine, c.authType, engine.nowSeconds() + c.expiresAhead);
        seedUpdatedAt(engine, c.authType, engine.nowSeconds() - 10);
        ScriptedProvider provider(engine.services(), c.authType);
        TestLogCapture log;
        EXPECT_EQ(provider.getAccessToken(true, false), c.expected);
        EXPECT_EQ(provider.calls.size(), c.requested ? 1u : 0u);
        if (!c.requested) {
            EXPECT_TRUE(log.contains("checkRefreshLimit: refresh token too often, updatedAt=" +
                                     std::to_string(engine.nowSeconds() - 10) + ", interval=10 < 30!\n"));
            EXPECT_TRUE(log.contains("getAccessToken: not allowed to refresh token\n"));
            EXPECT_EQ(log.contains("getAccessToken: cached token is not expired, try to use it!\n"),
                      std::string(c.expected) == "at-cached");
        }
    }
}

TEST(AuthProviderTest, RefreshLimitBoundaries) {
    struct Case {
        const char* name;
        std::function<void(FakeEngineServices&)> setUp;
        bool allowed;
    } cases[] = {
        {"nothing stored", [](FakeEngineServices&) {}, true},
        {"empty text",
         [](FakeEngineServices& e) { e.storage->values[e.key(1, StorageKeys::UPDATED_AT)] = ""; }, true},
        {"29 s ago", [](FakeEngineServices& e) { seedUpdatedAt(e, 1, e.nowSeconds() - 29); }, false},
        {"30 s ago", [](FakeEngineServices& e) { seedUpdatedAt(e, 1, e.nowSeconds() - 30); }, true},
        {"just now", [](FakeEngineServices& e) { seedUpdatedAt(e, 1, e.nowSeconds()); }, false},
        // A change time ahead of the clock (set back since) does not lock the provider out.
        {"in the future", [](FakeEngineServices& e) { seedUpdatedAt(e, 1, e.nowSeconds() + 86400); }, true},
        {"limit off",
         [](FakeEngineServices& e) {
             e.config->setBool(YelmConfig::Connection::ENABLE_REFRESH_TOKEN_LIMIT, false);
             seedUpdatedAt(e, 1, e.nowSeconds());
         },
         true},
        {"interval 5 s",
         [](FakeEngineServices& e) {
             e.config->setInt(YelmConfig::Connection::REFRESH_TOKEN_MIN_INTERVAL, 5);
             seedUpdatedAt(e, 1, e.nowSeconds() - 5);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        c.setUp(engine);
        ScriptedProvider provider(engine.services(), 1);
        EXPECT_EQ(provider.checkRefreshLimit(), c.allowed);
    }
}

TEST(AuthProviderTest, NoNewTokenWhileTheLimitRefuses) {
    FakeEngineServices engine;
    seedUpdatedAt(engine, 1, engine.nowSeconds() - 1);
    ScriptedProvider provider(engine.services(), 1);
    TestLogCapture log;
    EXPECT_EQ(provider.getAccessToken(false, false), "");
    EXPECT_TRUE(provider.calls.empty());
    EXPECT_TRUE(log.contains("getAccessToken: not allowed to get new token\n"));
    EXPECT_EQ(engine.stored(1, StorageKeys::TOKEN_INFO), "");
}

TEST(AuthProviderTest, StoredRecordAndRefreshWindow) {
    struct Case {
        int authType;
        int expiresIn;
        bool hasRefreshAt;
        int64_t minIn;
        int64_t maxIn;  // exclusive
    } cases[] = {
        {1, 3600, true, 1800, 2400}, {4, 3600, true, 1800, 2400}, {1, 1, false, 0, 0},
        {1, 2, false, 0, 0},         {1, 3, true, 1, 2},          {1, 1000000, true, 500000, 500000 + 32768},
        {2, 3600, false, 0, 0},      {3, 3600, false, 0, 0},      {5, 3600, false, 0, 0},
        {6, 3600, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.authType) + "/" + std::to_string(c.expiresIn));
        FakeEngineServices engine;
        ScriptedProvider provider(engine.services(), c.authType);
        provider.notifyAuthSuccess("at", "rt", c.expiresIn);
        const int64_t now = engine.nowSeconds();
        Json::Value stored = record(engine, c.authType);
        EXPECT_EQ(stored["access_token"].asString(), "at");
        EXPECT_EQ(stored["refresh_token"].asString(), "rt");
        EXPECT_EQ(stored["expire_at"].asInt64(), now + c.expiresIn);
        ASSERT_EQ(stored.isMember("refresh_at"), c.hasRefreshAt);
        if (c.hasRefreshAt) {
            EXPECT_GE(stored["refresh_at"].asInt64(), now + c.minIn);
            EXPECT_LT(stored["refresh_at"].asInt64(), now + c.maxIn);
        }
        // Written compactly, with the change time beside it, and the host told.
        EXPECT_EQ(engine.stored(c.authType, StorageKeys::TOKEN_INFO).find_first_of(" \t\n"),
                  std::string::npos);
        EXPECT_EQ(engine.stored(c.authType, StorageKeys::UPDATED_AT), std::to_string(now));
        EXPECT_EQ(engine.auth->successCodes, std::vector<int>{0});
    }
}

TEST(AuthProviderTest, IncompleteTokensAreNotStored) {
    struct Case {
        const char* access;
        const char* refresh;
        int expiresIn;
    } cases[] = {{"", "rt", 3600}, {"at", "", 3600}, {"at", "rt", 0}, {"at", "rt", -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.access) + "/" + c.refresh + "/" + std::to_string(c.expiresIn));
        FakeEngineServices engine;
        ScriptedProvider provider(engine.services(), 1);
        TestLogCapture log;
        provider.notifyAuthSuccess(c.access, c.refresh, c.expiresIn);
        EXPECT_TRUE(log.contains("notifyAuthSuccess: ignore empty token!\n"));
        EXPECT_TRUE(engine.storage->values.empty());
        EXPECT_TRUE(engine.auth->successCodes.empty());
    }
}

TEST(AuthProviderTest, BackgroundRefreshIsQueuedOncePastRefreshAt) {
    struct Case {
        const char* name;
        int authType;
        int64_t refreshAtAhead;  // relative to now; 0: no refresh_at
        bool aheadEnabled;
        bool queued;
    } cases[] = {
        {"due, type 1", 1, -1, true, true}, {"due, type 4", 4, -1, true, true},
        {"not yet due", 1, 1, true, false}, {"exactly due", 1, 0, true, false},
        {"type 3", 3, -1, true, false},     {"ahead off", 1, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        engine.config->setBool(YelmConfig::Connection::ENABLE_REFRESH_TOKEN_AHEAD, c.aheadEnabled);
        const int64_t now = engine.nowSeconds();
        seedRecord(engine, c.authType, now + 3600, now + c.refreshAtAhead);
        ScriptedProvider provider(engine.services(), c.authType);
        EXPECT_EQ(provider.getAccessToken(false, false), "at-cached");
        EXPECT_EQ(engine.refreshJobs.load(), c.queued ? 1 : 0);
    }
    // Without "refresh_at" nothing is queued.
    FakeEngineServices engine;
    seedRecord(engine, 1, engine.nowSeconds() + 3600, 0);
    ScriptedProvider provider(engine.services(), 1);
    provider.getAccessToken(false, false);
    EXPECT_EQ(engine.refreshJobs.load(), 0);
}

TEST(AuthProviderTest, StoredRecordsThatAreNotValid) {
    struct Case {
        const char* name;
        std::string text;
        bool removed;
    } cases[] = {
        {"not JSON", "{\"access_token\":\"at-secret-1\",", false},
        {"empty refresh token", R"({"access_token":"at-secret-1","refresh_token":"","expire_at":1800000000})",
         true},
        {"no expiry", R"({"access_token":"at-secret-1","refresh_token":"rt-secret-1"})", true},
        {"expiry of another type", R"({"access_token":"at-secret-1","refresh_token":"rt","expire_at":"1"})",
         true},
        {"not an object", R"(["at-secret-1"])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        engine.storage->values[engine.key(1, StorageKeys::TOKEN_INFO)] = c.text;
        ScriptedProvider provider(engine.services(), 1);
        TestLogCapture log;
        std::string access, refresh;
        int64_t expireAt = 0, refreshAt = 0;
        EXPECT_FALSE(provider.loadCachedToken(access, refresh, expireAt, refreshAt));
        EXPECT_EQ(engine.storage->values.count(engine.key(1, StorageKeys::TOKEN_INFO)), c.removed ? 0u : 1u);
        EXPECT_TRUE(log.contains(c.removed ? "loadCachedToken: token corrupted, clear them!"
                                           : "loadCachedToken: parse json fail, <"));
        EXPECT_TRUE(testing::linesWithSecrets(log, {"at-secret-1", "rt-secret-1"}).empty());
    }
}

TEST(AuthProviderTest, HostStoredTabIndentedRecordIsUsed) {
    // The form Engine::setAuthorizationTokens writes: tab-indented, no "refresh_at".
    FakeEngineServices engine;
    Json::Value value;
    value["access_token"] = "at-host";
    value["refresh_token"] = "rt-host";
    value["expire_at"] = Json::Int64(engine.nowSeconds() + 7200);
    engine.storage->values[engine.key(1, StorageKeys::TOKEN_INFO)] = TextUtils::json2styledText(value);
    ScriptedProvider provider(engine.services(), 1);
    std::string access, refresh;
    int64_t expireAt = 0, refreshAt = -1;
    ASSERT_TRUE(provider.loadCachedToken(access, refresh, expireAt, refreshAt));
    EXPECT_EQ(refreshAt, 0);
    EXPECT_EQ(provider.getAccessToken(false, false), "at-host");
    EXPECT_TRUE(provider.calls.empty());
    int64_t reportedExpireAt = 0, reportedRefreshAt = 0;
    ASSERT_TRUE(provider.getExpireAt(reportedExpireAt, reportedRefreshAt));
    EXPECT_EQ(reportedExpireAt, engine.nowSeconds() + 7200);
}

TEST(AuthProviderTest, AuthFailureClearsTheTokenAndHoldsBackTheNextRequest) {
    FakeEngineServices engine;
    seedRecord(engine, 1, engine.nowSeconds() + 3600);
    ScriptedProvider provider(engine.services(), 1);
    EXPECT_EQ(provider.getLastError(), nullptr);
    TestLogCapture log;
    provider.notifyAuthFail(R"({"error":"invalid_grant","refresh_token":"rt-echoed-secret"})");
    EXPECT_EQ(engine.stored(1, StorageKeys::TOKEN_INFO), "");
    EXPECT_EQ(engine.stored(1, StorageKeys::UPDATED_AT), std::to_string(engine.nowSeconds()));
    std::shared_ptr<YelmError> error = provider.getLastError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 401);
    EXPECT_EQ(error->message, R"({"error":"invalid_grant","refresh_token":"rt-echoed-secret"})");
    EXPECT_FALSE(error->eventId.has_value());
    EXPECT_TRUE(log.contains("notifyAuthFail:"));
    EXPECT_TRUE(log.contains(", clear cached token\n"));
    EXPECT_TRUE(testing::linesWithSecrets(log, {"rt-echoed-secret"}).empty());

    EXPECT_EQ(provider.getAccessToken(false, false), "");
    EXPECT_TRUE(provider.calls.empty());
    engine.setNowSeconds(engine.nowSeconds() + 30);
    EXPECT_EQ(provider.getAccessToken(false, false), "at-new");
}

TEST(AuthProviderTest, ConnectFailureKeepsTheToken) {
    FakeEngineServices engine;
    seedRecord(engine, 1, engine.nowSeconds() + 3600);
    seedUpdatedAt(engine, 1, 1234);
    ScriptedProvider provider(engine.services(), 1);
    TestLogCapture log;
    provider.notifyConnectFail(YelmErrorMessage::OAUTH_CONNECT_FAILED);
    EXPECT_TRUE(log.contains("notifyConnectFail:connect fail in OAuthProvider::requestToken\n"));
    ASSERT_NE(provider.getLastError(), nullptr);
    EXPECT_EQ(provider.getLastError()->code, 40010006);
    EXPECT_EQ(provider.getLastError()->message, "connect fail in OAuthProvider::requestToken");
    EXPECT_NE(engine.stored(1, StorageKeys::TOKEN_INFO), "");
    EXPECT_EQ(engine.stored(1, StorageKeys::UPDATED_AT), "1234");
}

// ---- Tokens managed by the host ("auth.req_token_by_sdk" false).

struct HostManaged : ::testing::Test {
    HostManaged() { engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false); }
    FakeEngineServices engine;
};

TEST_F(HostManaged, TheHostSuppliesEveryToken) {
    seedRecord(engine, 1, engine.nowSeconds() + 3600);  // ignored in this mode
    ScriptedProvider provider(engine.services(), 1);
    TestLogCapture log;
    EXPECT_EQ(provider.getAccessToken(false, true), "host-token-1");
    EXPECT_TRUE(provider.calls.empty());
    ASSERT_EQ(engine.auth->tokenCalls.size(), 1u);
    EXPECT_EQ(engine.auth->tokenCalls[0].authType, 1);
    EXPECT_FALSE(engine.auth->tokenCalls[0].forceRefresh);
    EXPECT_EQ(provider.getTrackData()["status"].asInt(), AuthProvider::kTrackHostToken);
    EXPECT_EQ(provider.getTrackData()["result"].asInt(), 0);
    EXPECT_TRUE(log.contains("getAccessToken: obtainTokenInSdk=0\n"));
    // An unforced fetch records no change time.
    EXPECT_EQ(engine.stored(1, StorageKeys::UPDATED_AT), "");
    EXPECT_TRUE(testing::linesWithSecrets(log, {"host-token-1"}).empty());
}

TEST_F(HostManaged, AForcedFetchIsRecordedAndLimited) {
    ScriptedProvider provider(engine.services(), 1);
    EXPECT_EQ(provider.getAccessToken(true, false), "host-token-1");
    EXPECT_EQ(engine.stored(1, StorageKeys::UPDATED_AT), std::to_string(engine.nowSeconds()));

    // Within the minimum interval the second forced fetch becomes a plain one.
    TestLogCapture log;
    engine.setNowSeconds(engine.nowSeconds() + 29);
    EXPECT_EQ(provider.getAccessToken(true, false), "host-token-1");
    EXPECT_TRUE(log.contains("not allow to refresh token, use token cached by client!\n"));
    ASSERT_EQ(engine.auth->tokenCalls.size(), 2u);
    EXPECT_TRUE(engine.auth->tokenCalls[0].forceRefresh);
    EXPECT_FALSE(engine.auth->tokenCalls[1].forceRefresh);

    engine.setNowSeconds(engine.nowSeconds() + 1);
    EXPECT_EQ(provider.getAccessToken(true, false), "host-token-1");
    EXPECT_TRUE(engine.auth->tokenCalls[2].forceRefresh);
}

TEST_F(HostManaged, AHostAnsweringFalseRecordsNoChangeTime) {
    engine.auth->answerToken = false;
    ScriptedProvider provider(engine.services(), 1);
    // Whatever token the host wrote is used; only a true answer counts as a refresh by the host.
    EXPECT_EQ(provider.getAccessToken(true, false), "host-token-1");
    EXPECT_EQ(engine.stored(1, StorageKeys::UPDATED_AT), "");
    EXPECT_EQ(provider.getLastError(), nullptr);
}

TEST_F(HostManaged, AnEmptyTokenIsAnAuthFailure) {
    struct Case {
        const char* name;
        bool registered;
        const char* extraLine;
    } cases[] = {{"empty token", true, nullptr},
                 {"no capability", false, "notifyGetToken:mAuthCapability not register"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices e;
        e.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false);
        e.auth->token = "";
        e.registered->auth = c.registered;
        seedRecord(e, 1, e.nowSeconds() + 3600);
        ScriptedProvider provider(e.services(), 1);
        TestLogCapture log;
        EXPECT_EQ(provider.getAccessToken(false, true), "");
        EXPECT_EQ(provider.getTrackData()["status"].asInt(), AuthProvider::kTrackHostToken);
        EXPECT_EQ(provider.getTrackData()["result"].asInt(), -1);
        ASSERT_NE(provider.getLastError(), nullptr);
        EXPECT_EQ(provider.getLastError()->code, 401);
        EXPECT_EQ(provider.getLastError()->message, "client provide empty token!!!");
        EXPECT_TRUE(log.contains("notifyAuthFail:client provide empty token!!!, clear cached token\n"));
        if (c.extraLine != nullptr) {
            EXPECT_TRUE(log.contains(c.extraLine));
        }
        EXPECT_EQ(e.stored(1, StorageKeys::TOKEN_INFO), "");
        EXPECT_EQ(e.stored(1, StorageKeys::UPDATED_AT), std::to_string(e.nowSeconds()));
    }
}

TEST_F(HostManaged, ExpiryComesFromTheHost) {
    engine.auth->expireAt = 1800000123;
    engine.registered->auth = false;
    ScriptedProvider provider(engine.services(), 1);
    int64_t expireAt = 0, refreshAt = 77;
    {
        TestLogCapture log;
        EXPECT_FALSE(provider.getExpireAt(expireAt, refreshAt));
        EXPECT_TRUE(log.contains("getExpireAt: error, AuthCapability not register!!!\n"));
    }
    // Looked up again at each call: a capability registered after the provider is seen here.
    engine.registered->auth = true;
    TestLogCapture log;
    ASSERT_TRUE(provider.getExpireAt(expireAt, refreshAt));
    EXPECT_EQ(expireAt, 1800000123);
    EXPECT_EQ(refreshAt, 77);
    EXPECT_TRUE(log.contains("getExpireAt: token managed by client\n"));
    // ... but not by token fetches, which keep what the constructor found.
    EXPECT_EQ(provider.getAccessToken(false, false), "");
}

TEST(AuthProviderTest, ExpiryFromTheCachedRecord) {
    FakeEngineServices engine;
    ScriptedProvider provider(engine.services(), 1);
    int64_t expireAt = 0, refreshAt = 0;
    {
        TestLogCapture log;
        EXPECT_FALSE(provider.getExpireAt(expireAt, refreshAt));
        EXPECT_TRUE(log.contains("getExpireAt: no cached token found\n"));
    }
    seedRecord(engine, 1, 1800000000, 1799990000);
    ASSERT_TRUE(provider.getExpireAt(expireAt, refreshAt));
    EXPECT_EQ(expireAt, 1800000000);
    EXPECT_EQ(refreshAt, 1799990000);
}

TEST(AuthProviderTest, TokenBaseUrlByType) {
    FakeEngineServices engine;
    for (int type : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(type);
        ScriptedProvider provider(engine.services(), type);
        const bool account = type == 3 || type == 5 || type == 6;
        EXPECT_EQ(provider.getTokenBaseUrl(),
                  account ? engine.urls.accountProduction : engine.urls.openAccountProduction);
    }
    engine.config->setInt(YelmConfig::Yelm::ENV, 2);
    ScriptedProvider staging(engine.services(), 3);
    EXPECT_EQ(staging.getTokenBaseUrl(), engine.urls.accountStaging);
}

TEST(AuthProviderTest, LoggableResponseRedactsTokensAtAnyDepth) {
    const std::string text =
        R"({"code":0,"result":{"access_token":"at-s1","refresh_token":"rt-s2","expires_in":60},)"
        R"("list":[{"access_token":"at-s3"}]})";
    const std::string logged = AuthProvider::loggableResponse(text);
    for (const char* secret : {"at-s1", "rt-s2", "at-s3"}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(logged.find("\"expires_in\":60"), std::string::npos);
    EXPECT_NE(logged.find("<redacted 5 bytes>"), std::string::npos);
    EXPECT_EQ(AuthProvider::loggableResponse("access_token=at-s1"), "<18 bytes, not a JSON document>");
    EXPECT_EQ(AuthProvider::loggableResponse("\"at-s1\""), "<7 bytes, not a JSON document>");
}

TEST(AuthProviderTest, FactoryMakesTheProviderOfEachType) {
    FakeEngineServices engine;
    for (int type : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(type);
        std::shared_ptr<IAuthProvider> provider = AuthProviderFactory::create(engine.services(), type);
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<AuthProvider>(provider)->getAuthType(), type);
    }
    EXPECT_EQ(AuthProviderFactory::create(engine.services(), 0), nullptr);
    EXPECT_EQ(AuthProviderFactory::create(engine.services(), 7), nullptr);
}

// Two threads that both find no token: the second waits for the first's request and then uses what it stored.
TEST(AuthProviderThreadedTest, ConcurrentFetchesMakeOneRequest) {
    FakeEngineServices engine;
    ScriptedProvider provider(engine.services(), 1);
    std::mutex mutex;
    std::condition_variable cond;
    bool inRequest = false;
    bool release = false;
    provider.onRequest = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        inRequest = true;
        cond.notify_all();
        ASSERT_TRUE(cond.wait_for(lock, std::chrono::seconds(10), [&] { return release; }));
    };
    std::string first, second;
    std::thread a([&] { first = provider.getAuthHeader(false, false); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(cond.wait_for(lock, std::chrono::seconds(10), [&] { return inRequest; }));
    }
    std::thread b([&] { second = provider.getAuthHeader(false, false); });
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        cond.notify_all();
    }
    a.join();
    b.join();
    EXPECT_EQ(first, "at-new");
    EXPECT_EQ(second, "at-new");
    EXPECT_EQ(provider.calls.size(), 1u);
}

}  // namespace
}  // namespace yelm
