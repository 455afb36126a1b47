/*
 * Checks the clock functions against each other and the formatters against fixed texts or
 * patterns, since the current time has no fixed result.
 */
#include "yelm/base/TimeUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>

namespace yelm {
namespace {

TEST(TimeUtilsTest, MicrosAreWholeMillis) {
    for (int i = 0; i < 100; ++i) {
        int64_t before = TimeUtils::currentTimeMillis();
        int64_t micros = TimeUtils::currentTimeMicros();
        int64_t after = TimeUtils::currentTimeMillis();
        EXPECT_EQ(micros % 1000, 0);
        // All three readings have millisecond resolution, so the middle one must lie between its
        // neighbours, equality included, as long as the clock is not set back meanwhile.
        EXPECT_LE(before * 1000, micros);
        EXPECT_LE(micros, after * 1000);
    }
    // A result in seconds by mistake would be far too small to pass.
    EXPECT_GT(TimeUtils::currentTimeMillis(), 1600000000000LL);
}

TEST(TimeUtilsTest, LocalTimeShape) {
    std::string out = "old";
    TimeUtils::formatLocalTime(out);
    EXPECT_TRUE(std::regex_match(out, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})"))) << out;
}

TEST(TimeUtilsTest, HttpDateIsEnglishWithUnpaddedDay) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {1646121845, "Tue, 1 Mar 2022 08:04:05 GMT"},
        {1641718800, "Sun, 9 Jan 2022 09:00:00 GMT"},
        {0, "Thu, 1 Jan 1970 00:00:00 GMT"},
        {1703980799, "Sat, 30 Dec 2023 23:59:59 GMT"},
    };
    // A non-English locale must not change the names.
    const char* previous = std::setlocale(LC_ALL, "de_DE.UTF-8");
    (void)previous;
    for (const Case& c : cases) {
        std::string out;
        TimeUtils::formatHttpDate(c.seconds, out);
        EXPECT_EQ(out, c.text);
    }
    // Goes back to the locale a C program starts in, so later tests do not depend on this one.
    std::setlocale(LC_ALL, "C");
    std::string now;
    TimeUtils::formatHttpDate(now);
    EXPECT_TRUE(std::regex_match(
        now, std::regex(R"((Sun|Mon|Tue|Wed|Thu|Fri|Sat), [1-9]\d? [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d GMT)")))
        << now;
}

}  // namespace
}  // namespace yelm
