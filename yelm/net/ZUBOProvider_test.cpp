#include "yelm/net/ZUBOProvider.h"

#include <gtest/gtest.h>

#include "yelm/net/FakeEngineServices.h"

namespace yelm {
namespace {

using testing::FakeEngineServices;
using testing::TestLogCapture;

TEST(ZUBOProviderTest, TheHostTokenGoesBetweenTheCommasAsItIs) {
    FakeEngineServices engine;
    engine.auth->token = "token:zt-secret-1,sign:s1";
    ZUBOProvider provider(engine.services());
    TestLogCapture log;
    EXPECT_EQ(provider.getAuthHeader(false, true),
              "ZUBO-TOKEN-V1 app_id:client-1,token:zt-secret-1,sign:s1,device_id:device-1");
    EXPECT_TRUE(
        log.contains("authHeader:ZUBO-TOKEN-V1 app_id:client-1,<redacted 25 bytes>,device_id:device-1\n"));
    EXPECT_TRUE(testing::linesWithSecrets(log, {"zt-secret-1"}).empty());
    // Nothing of the base's token bookkeeping is used.
    EXPECT_TRUE(provider.getTrackData().isNull());
    EXPECT_TRUE(engine.storage->values.empty());
}

TEST(ZUBOProviderTest, EveryHeaderAsksTheHostWithForceRefreshUnchanged) {
    FakeEngineServices engine;
    ZUBOProvider provider(engine.services());
    for (bool force : {true, true, false, true}) {
        EXPECT_FALSE(provider.getAuthHeader(force, false).empty());
    }
    ASSERT_EQ(engine.auth->tokenCalls.size(), 4u);
    const bool expected[] = {true, true, false, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(engine.auth->tokenCalls[i].authType, 2);
        EXPECT_EQ(engine.auth->tokenCalls[i].forceRefresh, expected[i]);
    }
    EXPECT_TRUE(engine.storage->values.empty());
}

TEST(ZUBOProviderTest, NoTokenNoHeaderAndNothingRecorded) {
    struct Case {
        const char* name;
        bool registered;
        bool answer;
        std::string token;
    } cases[] = {
        {"true with an empty token", true, true, ""},
        {"false with a token", true, false, "zt-1"},
        {"no capability", false, true, "zt-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        engine.registered->auth = c.registered;
        engine.auth->answerToken = c.answer;
        engine.auth->token = c.token;
        ZUBOProvider provider(engine.services());
        TestLogCapture log;
        EXPECT_EQ(provider.getAuthHeader(true, true), "");
        EXPECT_TRUE(log.contains("getAuthHeader:get token fail\n"));
        EXPECT_EQ(log.contains("notifyGetToken:mAuthCapability not register"), !c.registered);
        EXPECT_EQ(provider.getLastError(), nullptr);
        EXPECT_TRUE(engine.storage->values.empty());
    }
}

TEST(ZUBOProviderTest, NeverRequestsTokens) {
    FakeEngineServices engine;
    ZUBOProvider provider(engine.services());
    std::string refreshToken = "rt-1";
    EXPECT_EQ(provider.requestToken(refreshToken, true), "");
    EXPECT_EQ(provider.requestToken(refreshToken, false), "");
    EXPECT_EQ(refreshToken, "rt-1");
    EXPECT_TRUE(engine.storage->values.empty());
}

TEST(ZUBOProviderTest, ExpiryFromTheRecordOrTheHost) {
    FakeEngineServices engine;
    engine.auth->expireAt = 1800000000;
    ZUBOProvider provider(engine.services());
    int64_t expireAt = 0, refreshAt = 0;
    EXPECT_FALSE(provider.getExpireAt(expireAt, refreshAt));  // "auth.req_token_by_sdk" unset: no record
    engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false);
    ASSERT_TRUE(provider.getExpireAt(expireAt, refreshAt));
    EXPECT_EQ(expireAt, 1800000000);
}

}  // namespace
}  // namespace yelm
