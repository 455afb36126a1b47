#include "yelm/net/WssMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/core/FakeStorageCapability.h"
#include "yelm/core/StorageKeys.h"

namespace yelm {
namespace {

constexpr int64_t kNowMs = 1'800'000'000'123;
constexpr int64_t kNowSeconds = kNowMs / 1000;

class WssModeTest : public ::testing::Test {
  protected:
    std::shared_ptr<testing::FakeStorageCapability> storage =
        std::make_shared<testing::FakeStorageCapability>();
};

TEST_F(WssModeTest, ASwitchHoldsForThreeDaysThenThePlainUrlIsTriedAgain) {
    WssMode mode;
    EXPECT_FALSE(mode.checkWssMode(storage, kNowMs));
    mode.switchToWssMode(storage, kNowMs);
    EXPECT_TRUE(mode.isWssMode());
    ASSERT_EQ(storage->values[StorageKeys::WSS_EXPIRE_AT], std::to_string(kNowSeconds + 259200));

    // A later engine reads the record: in wss mode through the last second, out of it after.
    WssMode later;
    EXPECT_TRUE(later.checkWssMode(storage, (kNowSeconds + 259200) * 1000 + 999));
    EXPECT_TRUE(storage->values.count(StorageKeys::WSS_EXPIRE_AT));
    EXPECT_FALSE(later.checkWssMode(storage, (kNowSeconds + 259201) * 1000));
    EXPECT_FALSE(storage->values.count(StorageKeys::WSS_EXPIRE_AT));
}

TEST_F(WssModeTest, ASecondSwitchKeepsTheFirstExpiry) {
    WssMode mode;
    mode.switchToWssMode(storage, kNowMs);
    mode.switchToWssMode(storage, kNowMs + 100'000);
    EXPECT_EQ(storage->values[StorageKeys::WSS_EXPIRE_AT], std::to_string(kNowSeconds + 259200));
    EXPECT_EQ(storage->saves, 1);
}

TEST_F(WssModeTest, CloudControlHoldsWssWithoutExpiry) {
    storage->values[StorageKeys::CLOUD_CONTROL_LINK_WSS] = "true";
    WssMode mode;
    EXPECT_TRUE(mode.checkWssMode(storage, kNowMs));
    EXPECT_TRUE(mode.checkWssMode(storage, kNowMs * 10));
    // Only the exact text counts.
    storage->values[StorageKeys::CLOUD_CONTROL_LINK_WSS] = "TRUE";
    EXPECT_FALSE(mode.checkWssMode(storage, kNowMs));
}

TEST_F(WssModeTest, AnExpiryThatIsNotANumberCountsAsExpired) {
    storage->values[StorageKeys::WSS_EXPIRE_AT] = "soon";
    WssMode mode;
    EXPECT_FALSE(mode.checkWssMode(storage, kNowMs));
    EXPECT_FALSE(storage->values.count(StorageKeys::WSS_EXPIRE_AT));
}

TEST_F(WssModeTest, WithoutStorageASwitchLastsForTheObjectOnly) {
    WssMode mode;
    mode.switchToWssMode(nullptr, kNowMs);
    EXPECT_TRUE(mode.checkWssMode(nullptr, kNowMs));
    WssMode later;
    EXPECT_FALSE(later.checkWssMode(nullptr, kNowMs));
}

TEST(WssModeDecisionTest, OnlyTamperingSignsSwitch) {
    struct Row {
        int status;
        const char* text;
        int subCode;
        bool expected;
    };
    const Row rows[] = {
        {426, "HS: ws upgrade response not 101", 0, true},
        {429, "HS: ws upgrade response not 101", 0, false},
        {101, "HS: UPGRADE malformed", 0, true},
        {101, "HS: CONNECTION missing", 0, true},
        {0, "HS: URI missing", 0, true},
        {429, "HS: UPGRADE malformed", 0, false},  // busy goes first
        {0, "Unable to connect", 0, false},
        {0, "null", 0, false},
        {200, "connect failed", 0, false},
        {401, "HS: ws upgrade unauthorized", 40110022, true},
        {401, "HS: ws upgrade unauthorized", 40110018, false},
        {401, "HS: ws upgrade unauthorized", -1, false},
        {403, "HS: ws upgrade response not 101", 40110022, false},
        {500, "HS: ws upgrade response not 101", 0, false},
        {101, "HS: ACCEPT missing", 0, false},
        {101, "HS: UPGRADE missing", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.status) + " " + row.text);
        EXPECT_EQ(WssMode::shouldSwitchToWss(row.status, row.text, row.subCode), row.expected);
    }
}

}  // namespace
}  // namespace yelm
