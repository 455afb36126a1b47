/*
 * Checks how the ping interval adapts, stops at its limits, is stored and is restored, using a
 * constant clock and an in-memory storage. `make` reads `config`, so a test changes settings
 * before it builds its object. Connection lives then go through `attempt`, and `stored` parses the
 * JSON record they leave behind. The default settings give a start of 90 s, a floor of 30 s and a
 * step of 15 s.
 */
#include "yelm/net/PingInterval.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

#include "yelm/base/TextUtils.h"
#include "yelm/core/FakeStorageCapability.h"
#include "yelm/core/StorageKeys.h"

namespace yelm {
namespace {

constexpr int64_t kNowMs = 1'800'000'000'000;
constexpr int64_t kThreeDaysMs = 3 * 86400000LL;

class PingIntervalTest : public ::testing::Test {
  protected:
    PingInterval make(int keepAliveType = 0) {
        PingInterval ping;
        ping.configure(config, keepAliveType);
        return ping;
    }
    // One attempt as the long connection runs it: restore, then adapt with the connection's life.
    void attempt(PingInterval& ping, int aliveSeconds, bool established = true) {
        // Restoring comes first: a valid record found here keeps the call below from adapting.
        ping.setPingInterval(storage, kNowMs);
        if (!established) {
            ping.resetAbnormalCount();
        }
        ping.adjustPingInterval(aliveSeconds, established, storage, config, kNowMs);
    }
    Json::Value stored() {
        Json::Value value;
        TextUtils::text2json(storage->values[StorageKeys::AUTO_PING_INTERVAL], value);
        return value;
    }

    YelmConfig config;
    std::shared_ptr<testing::FakeStorageCapability> storage =
        std::make_shared<testing::FakeStorageCapability>();
};

TEST_F(PingIntervalTest, ThreeYoungDeathsInARowLowerTheIntervalByOneStep) {
    PingInterval ping = make();
    EXPECT_TRUE(ping.autoEnabled());
    EXPECT_EQ(ping.interval(), 90);
    // 100 s is below 2.5 * 90 = 225 s, so each life counts as young. The third brings the count to
    // 3: 90 - 15 = 75, and the count starts again at 0.
    attempt(ping, 100);
    attempt(ping, 100);
    EXPECT_EQ(ping.interval(), 90);
    attempt(ping, 100);
    EXPECT_EQ(ping.interval(), 75);
    EXPECT_EQ(ping.abnormalCount(), 0);
    EXPECT_EQ(storage->values.count(StorageKeys::AUTO_PING_INTERVAL), 0u);
}

TEST_F(PingIntervalTest, ARefusalBetweenYoungDeathsStartsTheCountAgain) {
    PingInterval ping = make();
    attempt(ping, 100);
    attempt(ping, 100);
    attempt(ping, 0, /*established=*/false);
    // The count runs 1, 2, 0, 1. Without the reset this would be the third young death and the
    // interval would be 75.
    attempt(ping, 100);
    EXPECT_EQ(ping.interval(), 90);
    EXPECT_EQ(ping.abnormalCount(), 1);
}

TEST_F(PingIntervalTest, TheIntervalStopsAtTheMinimum) {
    PingInterval ping = make();
    // Four steps lead from 90 to 30. A fifth would give 15, so the last round has to stay at 30.
    const int expected[] = {75, 60, 45, 30, 30};
    for (int step : expected) {
        for (int i = 0; i < 3; ++i) {
            attempt(ping, 10);
        }
        EXPECT_EQ(ping.interval(), step);
    }
}

TEST_F(PingIntervalTest, ALongLifeStoresTheIntervalAndTheNextEngineKeepsIt) {
    PingInterval ping = make();
    for (int i = 0; i < 6; ++i) {
        attempt(ping, 100);
    }
    ASSERT_EQ(ping.interval(), 60);
    // Six young deaths gave two steps, 90 to 75 to 60; 300 s is past the 225 s bound, so 60 is
    // stored.
    attempt(ping, 300);
    Json::Value record = stored();
    EXPECT_EQ(record["interval"].asInt(), 60);
    EXPECT_EQ(record["expireAt"].asInt64(), kNowMs + kThreeDaysMs);

    // The next engine starts at the maximum, restores 60 and does not adapt while the record is valid.
    PingInterval next = make();
    EXPECT_EQ(next.interval(), 90);
    for (int i = 0; i < 3; ++i) {
        attempt(next, 10);
    }
    EXPECT_TRUE(next.cacheValid());
    EXPECT_EQ(next.interval(), 60);
    EXPECT_EQ(stored()["interval"].asInt(), 60);
}

TEST_F(PingIntervalTest, ALifeOfExactlyTwoAndAHalfMaximaIsHealthy) {
    PingInterval ping = make();
    // 224 s is just under 2.5 * 90 and counts; 225 s equals it, clears the count and stores the
    // unchanged 90.
    attempt(ping, 224);
    EXPECT_EQ(ping.abnormalCount(), 1);
    attempt(ping, 225);
    EXPECT_EQ(ping.abnormalCount(), 0);
    EXPECT_EQ(stored()["interval"].asInt(), 90);
}

TEST_F(PingIntervalTest, UnusableRecordsAreRemovedAndTheIntervalStays) {
    // The first two records and the fourth expire in the future, so range or type alone must
    // reject them; the last is valid JSON but no object.
    const std::string records[] = {
        R"({"interval":20,"expireAt":)" + std::to_string(kNowMs + 1000) + "}",    // below the minimum
        R"({"interval":95,"expireAt":)" + std::to_string(kNowMs + 1000) + "}",    // above the maximum
        R"({"interval":60,"expireAt":)" + std::to_string(kNowMs - 1) + "}",       // expired
        R"({"interval":"60","expireAt":)" + std::to_string(kNowMs + 1000) + "}",  // wrong type
        "not json",
        "[60]",
    };
    for (const std::string& text : records) {
        SCOPED_TRACE(text);
        storage->values[StorageKeys::AUTO_PING_INTERVAL] = text;
        PingInterval ping = make();
        ping.setPingInterval(storage, kNowMs);
        EXPECT_FALSE(ping.cacheValid());
        EXPECT_EQ(ping.interval(), 90);
        EXPECT_EQ(storage->values.count(StorageKeys::AUTO_PING_INTERVAL), 0u);
    }
}

TEST_F(PingIntervalTest, ARecordIsValidUpToItsLastMillisecond) {
    // The expiry equals the current time and the interval equals the minimum: both bounds are
    // inclusive.
    storage->values[StorageKeys::AUTO_PING_INTERVAL] =
        R"({"interval":30,"expireAt":)" + std::to_string(kNowMs) + "}";
    PingInterval ping = make();
    ping.setPingInterval(storage, kNowMs);
    EXPECT_TRUE(ping.cacheValid());
    EXPECT_EQ(ping.interval(), 30);
}

TEST_F(PingIntervalTest, KeepAliveTypeOneUsesTheFixedInterval) {
    config.setInt(YelmConfig::Connection::PING_INTERVAL, 45);
    PingInterval ping = make(/*keepAliveType=*/1);
    EXPECT_FALSE(ping.autoEnabled());
    for (int i = 0; i < 3; ++i) {
        attempt(ping, 10);
    }
    attempt(ping, 1000);
    EXPECT_EQ(ping.interval(), 45);
    EXPECT_TRUE(storage->values.empty());
}

TEST_F(PingIntervalTest, WithoutStorageTheIntervalAdaptsInMemoryOnly) {
    // The null pointer stands for an unregistered storage; lowering still works, and the long life
    // has nowhere to store 75.
    storage.reset();
    PingInterval ping = make();
    for (int i = 0; i < 3; ++i) {
        attempt(ping, 10);
    }
    EXPECT_EQ(ping.interval(), 75);
    attempt(ping, 1000);
    EXPECT_EQ(ping.interval(), 75);
}

TEST_F(PingIntervalTest, LongLifetimesDoNotWrapIntoThePast) {
    // 30 * 86400000 is 2592000000, above the 32-bit signed maximum of 2147483647, so the sum needs
    // 64-bit arithmetic; wrapped, the expiry would lie before the current time.
    config.setInt(YelmConfig::Connection::PING_INTERVAL_EXPIRE_AT, 30);
    PingInterval ping = make();
    attempt(ping, 1000);
    EXPECT_EQ(stored()["expireAt"].asInt64(), kNowMs + 30 * 86400000LL);
}

}  // namespace
}  // namespace yelm
