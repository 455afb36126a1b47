#include "yelm/core/YelmError.h"

#include <gtest/gtest.h>

#include "yelm/base/TimeUtils.h"
#include "yelm/core/WsData.h"

namespace yelm {
namespace {

TEST(YelmErrorTest, FactorySetsTheEventIdEvenWhenEmpty) {
    auto timed = YelmError::create(YelmErrorCode::ASR_TIMEOUT, YelmErrorMessage::ASR_TIMEOUT, "ev-1");
    EXPECT_EQ(timed->code, 50010004);
    EXPECT_EQ(timed->message, "ASR timeout");
    ASSERT_TRUE(timed->eventId.has_value());
    EXPECT_EQ(*timed->eventId, "ev-1");

    auto empty = YelmError::create(YelmErrorCode::NLP_TIMEOUT, YelmErrorMessage::NLP_TIMEOUT, "");
    ASSERT_TRUE(empty->eventId.has_value());
    EXPECT_EQ(*empty->eventId, "");

    // Connection and token errors are built directly and concern no event.
    YelmError direct(YelmErrorCode::CONNECT_FAILED, YelmErrorMessage::SDK_CONNECT_FAILED);
    EXPECT_FALSE(direct.eventId.has_value());
}

TEST(YelmErrorTest, CodesAndMessagesOfTheTable) {
    const std::pair<int32_t, int32_t> codes[] = {
        {YelmErrorCode::CONNECT_FAILED, 40010006},      {YelmErrorCode::AUTH_FAILED, 401},
        {YelmErrorCode::ASR_TIMEOUT, 50010004},         {YelmErrorCode::TTS_TIMEOUT, 50010005},
        {YelmErrorCode::NLP_TIMEOUT, 50010007},         {ConnectionSubCode::AES_KEY_REFUSED, 40110018},
        {ConnectionSubCode::RSA_KEY_REFUSED, 40110020}, {ConnectionSubCode::RSA_KEY_INVALID, 40110021},
        {ConnectionSubCode::SWITCH_TO_WSS, 40110022},
    };
    for (const auto& [constant, value] : codes) {
        EXPECT_EQ(constant, value);
    }
    const std::pair<const char*, const char*> messages[] = {
        {YelmErrorMessage::SDK_CONNECT_FAILED, "sdk connect failed"},
        {YelmErrorMessage::OAUTH_CONNECT_FAILED, "connect fail in OAuthProvider::requestToken"},
        {YelmErrorMessage::DEVICE_TOKEN_CONNECT_FAILED, "connect fail in DeviceTokenProvider::requestToken"},
        {YelmErrorMessage::ANONYMOUS_CONNECT_FAILED, "connect fail in AppAnonymousProvider::requestToken"},
        {YelmErrorMessage::EMPTY_TOKEN, "client provide empty token!!!"},
        {YelmErrorMessage::EMPTY_ACCESS_TOKEN, "client provide empty accessToken!!!"},
        {YelmErrorMessage::EMPTY_AUTHORIZATION_TOKENS, "client provide empty authorizationTokens!!!"},
        {YelmErrorMessage::EMPTY_AUTH_CODE, "client provide empty auth code!!!"},
        {YelmErrorMessage::ASR_TIMEOUT, "ASR timeout"},
        {YelmErrorMessage::TTS_TIMEOUT, "TTS timeout"},
        {YelmErrorMessage::NLP_TIMEOUT, "NLP timeout"},
    };
    for (const auto& [constant, text] : messages) {
        EXPECT_STREQ(constant, text);
    }
}

TEST(WsDataTest, EachItemCarriesOnlyItsOwnPayloadAndSharesIt) {
    auto text = std::make_shared<const std::string>(R"({"header":{}})");
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    auto error = YelmError::create(YelmErrorCode::TTS_TIMEOUT, YelmErrorMessage::TTS_TIMEOUT, "ev");

    int64_t before = TimeUtils::currentTimeMillis();
    auto t = WsData::fromText(text);
    auto b = WsData::fromBinary(bytes);
    auto e = WsData::fromError(error);
    int64_t after = TimeUtils::currentTimeMillis();

    EXPECT_EQ(t->type, WsDataType::TEXT);
    EXPECT_EQ(t->text.get(), text.get());  // the producer's buffer, not a copy
    EXPECT_EQ(t->binary, nullptr);
    EXPECT_EQ(t->error, nullptr);

    EXPECT_EQ(b->type, WsDataType::BINARY);
    EXPECT_EQ(b->binary.get(), bytes.get());
    EXPECT_EQ(b->text, nullptr);
    EXPECT_EQ(b->error, nullptr);

    EXPECT_EQ(e->type, WsDataType::ERROR);
    EXPECT_EQ(e->error.get(), error.get());
    EXPECT_EQ(e->text, nullptr);
    EXPECT_EQ(e->binary, nullptr);

    for (const auto& item : {t, b, e}) {
        EXPECT_GE(item->timestamp, before);
        EXPECT_LE(item->timestamp, after);
    }
    EXPECT_EQ(static_cast<int32_t>(WsDataType::TEXT), 0);
    EXPECT_EQ(static_cast<int32_t>(WsDataType::BINARY), 1);
    EXPECT_EQ(static_cast<int32_t>(WsDataType::ERROR), 2);
}

}  // namespace
}  // namespace yelm
