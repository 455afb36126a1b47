#include "yelm/net/WsRefusal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace yelm {
namespace {

std::string encodedSubCode(int code) {
    return "%7B%22status%22%3A%7B%22code%22%3A" + std::to_string(code) + "%7D%7D";
}

TEST(WsRefusalTest, EachRefusalHasItsEffects) {
    struct Row {
        const char* name;
        int status;
        const char* text;
        std::optional<std::string> header;
        bool liteCrypt;
        bool wssMode;
        // expected
        bool force, dns, aes, rsa, wss;
        int subCode;
    };
    const char* unauthorized = "HS: ws upgrade unauthorized";
    const char* not101 = "HS: ws upgrade response not 101";
    const Row rows[] = {
        {"401 aes", 401, unauthorized, encodedSubCode(40110018), true, false, true, false, true, false, false,
         40110018},
        {"401 rsa unknown", 401, unauthorized, encodedSubCode(40110020), true, false, true, false, false,
         true, false, 40110020},
        {"401 rsa invalid", 401, unauthorized, encodedSubCode(40110021), true, false, true, false, false,
         true, false, 40110021},
        {"401 switch", 401, unauthorized, encodedSubCode(40110022), true, false, true, false, true, true,
         true, 40110022},
        {"401 raw json", 401, unauthorized, std::string(R"({"status":{"code":40110018}})"), true, false, true,
         false, true, false, false, 40110018},
        {"401 not json", 401, unauthorized, std::string("Bearer realm=x"), true, false, true, false, true,
         true, false, -1},
        {"401 no header", 401, unauthorized, std::nullopt, true, false, true, false, false, false, false, 0},
        {"500", 500, not101, std::nullopt, true, false, false, false, true, true, false, 0},
        {"426", 426, not101, std::nullopt, true, false, false, true, false, false, true, 0},
        {"429", 429, not101, std::nullopt, true, false, false, true, false, false, false, 0},
        {"403", 403, not101, std::nullopt, true, false, false, true, false, false, false, 0},
        {"503 with header", 503, not101, encodedSubCode(40110018), true, false, false, true, false, false,
         false, 40110018},
        {"malformed 101", 101, "HS: UPGRADE malformed", std::nullopt, true, false, false, true, false, false,
         true, 0},
        {"no answer", 0, "Unable to connect", std::nullopt, true, false, false, true, false, false, false, 0},
        {"no text", 0, nullptr, std::nullopt, true, false, false, true, false, false, false, 0},
        // In wss mode no keys are dropped and no switch is decided.
        {"wss 401 switch", 401, unauthorized, encodedSubCode(40110022), false, true, true, false, false,
         false, false, 40110022},
        {"wss 500", 500, not101, std::nullopt, false, true, false, false, false, false, false, 0},
        {"wss 426", 426, not101, std::nullopt, false, true, false, true, false, false, false, 0},
        // Plain URL without transport encryption: the switch is still decided, no keys exist to drop.
        {"plain 40110022", 401, unauthorized, encodedSubCode(40110022), false, false, true, false, false,
         false, true, 40110022},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WsRefusalActions a = WsRefusal::decide(row.status, row.text, row.header ? &*row.header : nullptr,
                                               row.liteCrypt, row.wssMode);
        EXPECT_EQ(a.forceRefreshToken, row.force);
        EXPECT_EQ(a.discardDns, row.dns);
        EXPECT_EQ(a.clearAes, row.aes);
        EXPECT_EQ(a.clearRsa, row.rsa);
        EXPECT_EQ(a.switchToWss, row.wss);
        EXPECT_EQ(a.subCode, row.subCode);
    }
}

TEST(WsRefusalTest, TheMessageCarriesTextHeaderAndMode) {
    const std::string header = encodedSubCode(40110018);
    WsRefusalActions a = WsRefusal::decide(401, "HS: ws upgrade unauthorized", &header, true, false);
    EXPECT_EQ(a.message, "HS: ws upgrade unauthorized,www-authenticate:," + header + ",wss mode:0");
    a = WsRefusal::decide(0, nullptr, nullptr, false, true);
    EXPECT_EQ(a.message, "null,wss mode:1");
}

TEST(WsRefusalTest, SubCodeNeedsAnIntegerCodeInsideAStatusObject) {
    EXPECT_EQ(WsRefusal::getSubErrorCode(encodedSubCode(40110020)), 40110020);
    EXPECT_EQ(WsRefusal::getSubErrorCode(R"({"status":{"code":7,"msg":"x"},"other":1})"), 7);
    EXPECT_EQ(WsRefusal::getSubErrorCode(R"({"status":{"code":"40110018"}})"), -1);
    EXPECT_EQ(WsRefusal::getSubErrorCode(R"({"status":{"code":4.5}})"), -1);
    EXPECT_EQ(WsRefusal::getSubErrorCode(R"({"status":{"code":99999999999}})"), -1);
    EXPECT_EQ(WsRefusal::getSubErrorCode(R"({"status":40110018})"), -1);
    EXPECT_EQ(WsRefusal::getSubErrorCode(R"({"code":40110018})"), -1);
    EXPECT_EQ(WsRefusal::getSubErrorCode("[1,2]"), -1);
    EXPECT_EQ(WsRefusal::getSubErrorCode(""), -1);
    EXPECT_EQ(WsRefusal::getSubErrorCode(std::string(2000, '[')), -1);
}

}  // namespace
}  // namespace yelm
