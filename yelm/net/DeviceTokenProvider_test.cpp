#include "yelm/net/DeviceTokenProvider.h"

#include <gtest/gtest.h>

#include "yelm/net/CodecUtils.h"
#include "yelm/net/FakeEngineServices.h"

namespace yelm {
namespace {

using testing::FakeEngineServices;
using testing::TestLogCapture;

TEST(DeviceTokenProviderTest, HeaderForm) {
    FakeEngineServices engine;
    engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false);
    engine.auth->token = "at-secret-1";
    DeviceTokenProvider provider(engine.services());
    TestLogCapture log;
    EXPECT_EQ(provider.getAuthHeader(false, false), "TP-TOKEN-V1 app_id:client-1,access_token:at-secret-1");
    EXPECT_EQ(engine.auth->tokenCalls.at(0).authType, 3);
    engine.auth->token = "";
    EXPECT_EQ(provider.getAuthHeader(false, false), "");
    EXPECT_TRUE(log.contains("getAuthHeader:get token fail\n"));
    EXPECT_TRUE(testing::linesWithSecrets(log, {"at-secret-1"}).empty());
}

TEST(DeviceTokenProviderTest, BodyPiecesInOrder) {
    FakeEngineServices engine;
    engine.config->setString(YelmConfig::Auth::DeviceToken::SIGN, "sign-1");
    DeviceTokenProvider provider(engine.services());
    std::string device;
    CodecUtils::base64UrlEncode(reinterpret_cast<const uint8_t*>("device-1"), 8, device);
    std::string body;
    ASSERT_TRUE(provider.buildRequestParams("", false, body));
    EXPECT_EQ(body, "client_id=client-1&device=" + device + "&sign=sign-1");
    ASSERT_TRUE(provider.buildRequestParams("rt-1", true, body));
    EXPECT_EQ(body, "client_id=client-1&device=" + device + "&refresh_token=rt-1&sign=sign-1");
    // A value from outside cannot add pieces of its own.
    ASSERT_TRUE(provider.buildRequestParams("rt&sign=x", true, body));
    EXPECT_EQ(body, "client_id=client-1&device=" + device + "&refresh_token=rt%26sign%3Dx&sign=sign-1");
}

TEST(DeviceTokenProviderTest, RequestsThatNeverLeave) {
    struct Case {
        const char* name;
        std::string deviceId;
        bool isRefresh;
        const char* line;
    } cases[] = {
        {"device id cannot be encoded", "", false, "requestToken:mDeviceId encode fail\n"},
        {"refresh without refresh token", "device-1", true, "requestToken:refreshToken is empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineServices engine;
        engine.deviceId = c.deviceId;
        DeviceTokenProvider provider(engine.services());
        TestLogCapture log;
        std::string refreshToken;
        EXPECT_EQ(provider.requestToken(refreshToken, c.isRefresh), "");
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_FALSE(log.contains("requestToken: url:"));
        EXPECT_EQ(provider.getLastError(), nullptr);
        EXPECT_TRUE(engine.storage->values.empty());
    }
}

TEST(DeviceTokenProviderTest, UnconfiguredSignIsLogged) {
    FakeEngineServices engine;
    TestLogCapture log;
    DeviceTokenProvider provider(engine.services());
    EXPECT_TRUE(log.contains("DeviceTokenProvider:KEY_DEVICE_TOKEN_SIGN is not set\n"));
    std::string body;
    ASSERT_TRUE(provider.buildRequestParams("", false, body));
    EXPECT_EQ(body.substr(body.size() - 6), "&sign=");
}

}  // namespace
}  // namespace yelm
