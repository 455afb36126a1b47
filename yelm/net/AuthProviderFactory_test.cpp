// The providers made by the factory inside a real engine (over the engine's fake long connection): the
// host-managed road of the push host, tokens the host stores with setAuthorizationTokens, and the background
// refresh the worker runs.
#include "yelm/net/AuthProviderFactory.h"

#include <gtest/gtest.h>

#include "yelm/base/TextUtils.h"
#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/ManualClock.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/FakeEngineServices.h"

namespace yelm {
namespace {

using testing::EngineBuilder;
using testing::FakeAuthCapability;
using testing::LogWatch;
using testing::ManualClock;

constexpr int64_t kStartMs = 1700000000000LL;

std::string b64url(const std::string& text) {
    std::string out;
    CodecUtils::base64UrlEncode(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()),
                                out);
    return out;
}

struct EngineWithProviders : ::testing::Test {
    EngineWithProviders() {
        builder.clock = clock;
        builder.components.makeAuthProvider = [](EngineImpl& engine, int authType) {
            return AuthProviderFactory::create(engine, authType);
        };
    }
    // Made, with the host's capabilities registered before the first start (which makes the provider).
    std::shared_ptr<EngineImpl> started() {
        std::shared_ptr<EngineImpl> engine = builder.make();
        engine->registerCapability(auth);
        engine->registerCapability(builder.instructions);
        engine->registerCapability(builder.errors);
        engine->registerCapability(builder.storage);
        EXPECT_TRUE(engine->start());
        return engine;
    }
    int64_t nowSeconds() const { return clock->nowMs() / 1000; }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kStartMs, false);
    EngineBuilder builder;
    std::shared_ptr<FakeAuthCapability> auth = std::make_shared<FakeAuthCapability>();
};

TEST_F(EngineWithProviders, HostManagedTokensReachTheHeader) {
    builder.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false);
    auth->expireAt = 1700007200;
    std::shared_ptr<EngineImpl> engine = started();
    LogWatch log;
    EXPECT_EQ(engine->getAuthorization(),
              "DO-TOKEN-V1 app_id:c1,scope_data:" + b64url(R"({"d":"d1"})") + ",access_token:host-token-1");
    EXPECT_FALSE(engine->requestAuthorization().empty());
    ASSERT_EQ(auth->tokenCalls.size(), 2u);
    EXPECT_FALSE(auth->tokenCalls[0].forceRefresh);
    EXPECT_TRUE(auth->tokenCalls[1].forceRefresh);
    EXPECT_EQ(builder.storage->values["c1_d1_DO-TOKEN-V1_updated_at"], std::to_string(nowSeconds()));
    EXPECT_EQ(engine->getExpireAt(), 1700007200000LL);
    EXPECT_FALSE(log.contains("host-token-1"));
    engine->release();
}

TEST_F(EngineWithProviders, TokensTheHostStoredAreUsedUnderTheIoTPrefix) {
    builder.config->setBool(YelmConfig::Auth::Oauth::ENABLE_UPLOAD_ZUBO_DID, true);
    builder.clientInfo->zubo_did.emplace(std::string("z1"));
    std::shared_ptr<EngineImpl> engine = started();
    LogWatch log;
    ASSERT_TRUE(engine->setAuthorizationTokens("at-host-1", "rt-host-1", 3600));
    EXPECT_EQ(engine->getAuthorization(), "DO-TOKEN-V1 app_id:c1,scope_data:" +
                                              b64url(R"({"d":"d1","md":"z1"})") + ",access_token:at-host-1");
    EXPECT_EQ(engine->getExpireAt(), (nowSeconds() + 3600) * 1000);
    std::string digest;
    CodecUtils::md5Hex(reinterpret_cast<const uint8_t*>("d1z1"), 4, digest);
    EXPECT_EQ(builder.storage->values.count("c1_d1_DO-TOKEN-V1_" + digest + "-token_info"), 1u);
    EXPECT_FALSE(log.contains("at-host-1"));
    EXPECT_FALSE(log.contains("rt-host-1"));
    engine->release();
}

TEST_F(EngineWithProviders, DueRefreshIsQueuedAndRunByTheWorker) {
    std::shared_ptr<EngineImpl> engine = started();
    Json::Value record;
    record["access_token"] = "at-cached";
    record["refresh_token"] = "rt-cached";
    record["expire_at"] = Json::Int64(nowSeconds() + 3600);
    record["refresh_at"] = Json::Int64(nowSeconds() - 1);
    std::string text;
    TextUtils::json2text(record, text);
    builder.storage->values["c1_d1_DO-TOKEN-V1_token_info"] = text;
    // A token change just now: the worker's forced refresh is held back and no request leaves.
    builder.storage->values["c1_d1_DO-TOKEN-V1_updated_at"] = std::to_string(nowSeconds());
    LogWatch log;
    EXPECT_EQ(engine->getAuthorization(),
              "DO-TOKEN-V1 app_id:c1,scope_data:" + b64url(R"({"d":"d1"})") + ",access_token:at-cached");
    EXPECT_TRUE(log.awaitLine("addRefreshTokenJob"));
    EXPECT_TRUE(log.awaitLine("checkRefreshLimit: refresh token too often"));
    EXPECT_TRUE(log.awaitLine("getAccessToken: cached token is not expired, try to use it!"));
    engine->release();
}

TEST_F(EngineWithProviders, IoTPlatformHeaderThroughTheEngine) {
    builder.authType = 2;
    auth->token = "token:zt-1";
    std::shared_ptr<EngineImpl> engine = started();
    EXPECT_EQ(engine->getAuthorization(), "ZUBO-TOKEN-V1 app_id:c1,token:zt-1,device_id:d1");
    EXPECT_EQ(auth->tokenCalls.at(0).authType, 2);
    engine->release();
}

}  // namespace
}  // namespace yelm
