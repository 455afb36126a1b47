#include "yelm/net/WsUpgradeRequest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "yelm/core/TestKeys.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/FakeEngineServices.h"
#include "yelm/net/LiteCryptInterceptor.h"
#include "yelm/net/LwsSupport.h"

namespace yelm {
namespace {

using Headers = std::map<std::string, std::string>;

std::string written(const Headers& headers, size_t space, bool* ok = nullptr) {
    std::vector<char> buffer(space + 1, '\0');
    char* position = buffer.data();
    const bool result = WsUpgradeRequest::append(headers, &position, space);
    if (ok) {
        *ok = result;
    }
    return std::string(buffer.data(), position);
}

TEST(WsUpgradeRequestTest, HeadersGoOutInByteOrderWithoutBlanks) {
    Headers headers;
    const std::string agent = "agent/1.0";
    ASSERT_TRUE(WsUpgradeRequest::fill(headers, "DO-TOKEN-V1 app_id:c", &agent, 75, "0123abcd"));
    bool ok = false;
    EXPECT_EQ(written(headers, 4096, &ok),
              "Authorization:DO-TOKEN-V1 app_id:c\r\n"
              "Client-Connection-Id:0123abcd\r\n"
              "Heartbeat-Client:75\r\n"
              "User-Agent:agent/1.0\r\n");
    EXPECT_TRUE(ok);

    // Without a configured user agent there is no such header.
    ASSERT_TRUE(WsUpgradeRequest::fill(headers, "A", nullptr, 90, "id"));
    EXPECT_EQ(headers.count(WsUpgradeRequest::USER_AGENT), 0u);
    EXPECT_EQ(headers.size(), 3u);
}

TEST(WsUpgradeRequestTest, NoAuthorizationOrABrokenLineMeansNoRequest) {
    Headers headers = {{"Stale", "x"}};
    EXPECT_FALSE(WsUpgradeRequest::fill(headers, "", nullptr, 90, "id"));
    EXPECT_TRUE(headers.empty());
    EXPECT_FALSE(WsUpgradeRequest::fill(headers, "token\r\nX-Injected: 1", nullptr, 90, "id"));
    const std::string agent = "agent\n";
    EXPECT_FALSE(WsUpgradeRequest::fill(headers, "token", &agent, 90, "id"));
    EXPECT_FALSE(WsUpgradeRequest::fill(headers, std::string("tok\0en", 6), nullptr, 90, "id"));
}

TEST(WsUpgradeRequestTest, HeadersThatDoNotFitAreRefused) {
    const Headers headers = {{"A", "1"}, {"B", "22"}};  // "A:1\r\n" 5 bytes, "B:22\r\n" 6 bytes
    bool ok = false;
    EXPECT_EQ(written(headers, 12, &ok), "A:1\r\nB:22\r\n");
    EXPECT_TRUE(ok);
    // The library's space must also hold the terminating NUL the formatting writes.
    EXPECT_EQ(written(headers, 11, &ok), "A:1\r\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(written(headers, 3, &ok), "");
    EXPECT_FALSE(ok);
}

TEST(WsUpgradeRequestTest, TheAuthorizationValueIsNeverLogged) {
    testing::TestLogCapture capture;
    Headers headers;
    ASSERT_TRUE(WsUpgradeRequest::fill(headers, "DO-TOKEN-V1 access_token:secret-token", nullptr, 90, "id"));
    written(headers, 4096);
    EXPECT_FALSE(capture.contains("secret-token"));
    EXPECT_TRUE(capture.contains("ws header: Authorization="));
}

// The plain-ws request: the transport encryption adds its headers and replaces Authorization by its encoded
// form; the cloud sees the key headers until it issued a token, then the token header instead.
TEST(WsUpgradeRequestTest, PlainWsAddsTheTransportEncryptionHeaders) {
    testing::FakeEngineServices engine;
    testing::TestRsaKey rsa(2048);
    engine.storage->values[engine.key(1, "rsa_key_info")] =
        R"({"key_id":"k-2","public_key":)" + Json::valueToQuotedString(rsa.publicPem().c_str()) +
        R"(,"expire_at":)" + std::to_string(engine.nowMillis.load() + 86400000LL) + "}";
    const std::string authorization = "DO-TOKEN-V1 app_id:client-1,access_token:tok";
    engine.authorization = authorization;

    Headers headers;
    ASSERT_TRUE(WsUpgradeRequest::fill(headers, authorization, nullptr, 90, "conn-1"));
    LiteCryptInterceptor first(engine.services(), 2048);
    ASSERT_TRUE(first.setRequestHeader(headers));
    std::vector<std::string> names;
    for (const auto& header : headers) {
        names.push_back(header.first);
        EXPECT_TRUE(LwsSupport::isHeaderLineSafe(header.second)) << header.first;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Authorization", "Client-Connection-Id", "Content-Type", "Date",
                                        "Heartbeat-Client", "YELM-Encryption-CRC", "YELM-Encryption-Key"}));
    EXPECT_EQ(headers["Content-Type"], "application/json");
    EXPECT_EQ(headers["YELM-Encryption-Key"].rfind("pubkeyid:k-2,key:", 0), 0u);
    EXPECT_EQ(headers["YELM-Encryption-CRC"].size(), 8u);
    std::string decoded;
    first.decodeText(headers["Authorization"].data(), static_cast<int>(headers["Authorization"].size()),
                     decoded);
    EXPECT_EQ(decoded, authorization);

    // The challenge handed out a token: the next attempt carries it instead of the key.
    Optional<std::string> token;
    token.emplace(std::string("tok-1"));
    Optional<int32_t> expiresIn;
    expiresIn.emplace(int32_t{86400});
    first.updateAesToken(token, expiresIn);
    ASSERT_TRUE(WsUpgradeRequest::fill(headers, authorization, nullptr, 90, "conn-2"));
    LiteCryptInterceptor second(engine.services(), 2048);
    ASSERT_TRUE(second.setRequestHeader(headers));
    EXPECT_EQ(headers["YELM-Encryption-Token"], "tok-1");
    EXPECT_EQ(headers.count("YELM-Encryption-Key"), 0u);
    EXPECT_EQ(headers.count("YELM-Encryption-CRC"), 0u);
    EXPECT_EQ(headers["Client-Connection-Id"], "conn-2");
}

}  // namespace
}  // namespace yelm
