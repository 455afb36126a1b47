/*
 * Checks the range of the waits for a row of attempt counts, the cut to the maximum, and that the
 * process generator reaches a whole range; fixed draws make the first two exact.
 */
#include "yelm/net/ReconnectBackoff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace yelm {
namespace {

ReconnectBackoff::Draw fixed(uint32_t value) {
    return [value] { return value; };
}

TEST(ReconnectBackoffTest, WaitsGrowExponentiallyWithinTheirBounds) {
    struct Row {
        uint64_t count;
        int low;
        int high;
    };
    const Row rows[] = {
        {0, 0, 0},      {1, 1, 2},        {2, 3, 6},        {3, 7, 14},         {4, 15, 30},
        {9, 511, 1022}, {10, 1023, 2046}, {11, 1023, 2046}, {1000, 1023, 2046}, {UINT64_MAX, 1023, 2046}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        // The extremes of the draw reach both ends of the range, and nothing outside it.
        EXPECT_EQ(ReconnectBackoff::waitSeconds(row.count, 1'000'000, fixed(0)), row.low);
        // All low bits are set, so the remainder is span - 1 for any power of two.
        EXPECT_EQ(ReconnectBackoff::waitSeconds(row.count, 1'000'000, fixed(UINT32_MAX)), row.high);
        const uint32_t span = static_cast<uint32_t>(row.high - row.low + 1);
        // A draw equal to the span wraps to remainder 0, the low end.
        EXPECT_EQ(ReconnectBackoff::waitSeconds(row.count, 1'000'000, fixed(span)), row.low);
        EXPECT_EQ(ReconnectBackoff::waitSeconds(row.count, 1'000'000, fixed(span - 1)), row.high);
    }
}

TEST(ReconnectBackoffTest, TheMaximumCutsEveryWait) {
    // Eleven failed attempts in a row with a maximum of 60 s: none waits longer.
    for (uint64_t count = 0; count <= 11; ++count) {
        EXPECT_LE(ReconnectBackoff::waitSeconds(count, 60, fixed(UINT32_MAX)), 60);
    }
    // Uncut, this wait would be 1023 + 1023 = 2046.
    EXPECT_EQ(ReconnectBackoff::waitSeconds(10, 1800, fixed(UINT32_MAX)), 1800);
    EXPECT_EQ(ReconnectBackoff::waitSeconds(5, 0, fixed(7)), 0);
    // 38 is cut to -3 and then raised to 0.
    EXPECT_EQ(ReconnectBackoff::waitSeconds(5, -3, fixed(7)), 0);
}

TEST(ReconnectBackoffTest, TheProcessGeneratorCoversTheRange) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int wait = ReconnectBackoff::waitSeconds(2, 1800);
        ASSERT_GE(wait, 3);
        ASSERT_LE(wait, 6);
        seen.insert(wait);
    }
    // Four values, 3 to 6; with 2000 uniform draws the chance of missing one is negligible.
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace yelm
