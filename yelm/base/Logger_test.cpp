/*
 * Checks the logger through sinks that record or count what reaches them: line shape, label and
 * operation per level, threshold, truncation, the fallback to standard output and the release of a
 * replaced sink. The logger's state is process-wide, so the fixture installs a fresh sink and the
 * INFO threshold before each test and puts the defaults back afterwards. The last test swaps sinks
 * and levels while four threads log.
 */
#include "yelm/base/Logger.h"
#include "yelm/base/LoggerWriter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace yelm {
namespace {

struct Line {
    std::string op;
    std::string text;
};

// Has no lock around its vector, so it suits only tests that log from one thread.
class CapturingHooker : public LoggerHooker {
  public:
    void info(const char* line) override { lines.push_back({"info", line}); }
    void debug(const char* line) override { lines.push_back({"debug", line}); }
    void warn(const char* line) override { lines.push_back({"warn", line}); }
    void error(const char* line) override { lines.push_back({"error", line}); }
    std::vector<Line> lines;
};

class LoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hooker = std::make_shared<CapturingHooker>();
        Logger::setLevel(Logger::INFO_LEVEL);
        Logger::setHooker(hooker);
    }
    void TearDown() override {
        Logger::setHooker(nullptr);
        Logger::setLevel(Logger::INFO_LEVEL);
    }
    // A second owner beside the logger's own reference, which lets a test read the lines after
    // logging.
    std::shared_ptr<CapturingHooker> hooker;
};

TEST_F(LoggerTest, LineHasTimeLabelTagAndThreadPrefix) {
    Logger::log(1, "EventM", "postEvent: %s %d", "id", 7);
    ASSERT_EQ(hooker->lines.size(), 1u);
    const std::regex shape(
        R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]\[yelm\]\[INFO\]\[EventM\] - [0-9a-f]+ postEvent: id 7)");
    // regex_match must cover the entire text, so a newline added by the logger would fail here.
    EXPECT_TRUE(std::regex_match(hooker->lines[0].text, shape)) << hooker->lines[0].text;
}

TEST_F(LoggerTest, LevelSelectsLabelAndSinkOperation) {
    struct Case {
        int level;
        const char* label;
        const char* op;
    };
    // Levels 4 and 100 take the default branch of both switches: the label is unknown, yet the
    // line goes to error().
    const Case cases[] = {{0, "[DEBUG]", "debug"}, {1, "[INFO]", "info"},     {2, "[WARN]", "warn"},
                          {3, "[ERROR]", "error"}, {4, "[UNKNOWN]", "error"}, {100, "[UNKNOWN]", "error"}};
    Logger::setLevel(0);
    for (const Case& c : cases) {
        // Each case then finds its own line at index 0.
        hooker->lines.clear();
        Logger::log(c.level, "T", "x");
        ASSERT_EQ(hooker->lines.size(), 1u) << c.level;
        EXPECT_EQ(hooker->lines[0].op, c.op) << c.level;
        EXPECT_NE(hooker->lines[0].text.find(std::string("[yelm]") + c.label + "[T]"), std::string::npos)
            << hooker->lines[0].text;
    }
}

TEST_F(LoggerTest, CallsBelowThresholdAreDropped) {
    Logger::log(0, "T", "debug line");
    EXPECT_TRUE(hooker->lines.empty());
    Logger::setLevel(3);
    Logger::log(2, "T", "warn line");
    // Dropped by the plain comparison: -1 is below any threshold from 0 up.
    Logger::log(-1, "T", "negative");
    EXPECT_TRUE(hooker->lines.empty());
    Logger::log(3, "T", "kept");
    EXPECT_EQ(hooker->lines.size(), 1u);
    EXPECT_EQ(Logger::getLevel(), 3);
}

TEST_F(LoggerTest, LongMessageIsCutAt4094Characters) {
    std::string longText(10000, 'x');
    Logger::log(1, "T", "%s", longText.c_str());
    ASSERT_EQ(hooker->lines.size(), 1u);
    // The prefix counts towards the limit, so fewer than 4094 of the 10000 x's survive.
    EXPECT_EQ(hooker->lines[0].text.size(), 4094u);
}

TEST_F(LoggerTest, LwsLinesAreWarningsUnderLwsTag) {
    Logger::lwsLogEmit(1, "client connect failed");
    ASSERT_EQ(hooker->lines.size(), 1u);
    EXPECT_EQ(hooker->lines[0].op, "warn");
    const std::string& t = hooker->lines[0].text;
    EXPECT_NE(t.find("[WARN][LWS] - "), std::string::npos);
    // 29 is the length of the expected ending: 8 characters for "level:1 " and 21 for the message.
    EXPECT_EQ(t.substr(t.size() - 29), "level:1 client connect failed");
}

TEST_F(LoggerTest, WithoutSinkLinesGoToStandardOutputWithNewline) {
    Logger::setHooker(nullptr);
    testing::internal::CaptureStdout();
    Logger::log(1, "T", "with newline\n");
    Logger::log(1, "T", "plain");
    // The flush must come before the capture ends; otherwise the queued lines could be written
    // after standard output has been restored.
    standardOutputWriter().flush();  // written by its own thread
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("] - "), std::string::npos);
    // The first newline belongs to the message, the second is the one log() appends.
    EXPECT_NE(out.find("with newline\n\n"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 6), "plain\n");
}

TEST_F(LoggerTest, ReplacedSinkIsReleased) {
    std::weak_ptr<CapturingHooker> weak = hooker;
    // Drops the fixture's reference, which leaves the logger as the only owner; setHooker then has
    // to destroy the sink before it returns.
    hooker.reset();
    Logger::setHooker(nullptr);
    EXPECT_TRUE(weak.expired());
}

TEST_F(LoggerTest, ConcurrentLoggingAndSinkSwapsAreRaceFree) {
    class CountingHooker : public LoggerHooker {
      public:
        void info(const char*) override { ++count; }
        void debug(const char*) override { ++count; }
        void warn(const char*) override { ++count; }
        void error(const char*) override { ++count; }
        // Atomic because the four logging threads may call the same sink at once.
        std::atomic<int> count{0};
    };
    auto counting = std::make_shared<CountingHooker>();
    Logger::setHooker(counting);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                Logger::log(1, "T", "line %d", i);
            }
        });
    }
    std::thread swapper([&] {
        for (int i = 0; i < 200; ++i) {
            // Odd rounds install the shared counter, even rounds a new one that nothing else owns.
            // Replacing the latter drops the logger's reference while a thread may still be inside
            // a call, which the copy taken by log() must survive.
            Logger::setHooker(i % 2 ? std::shared_ptr<LoggerHooker>(counting)
                                    : std::make_shared<CountingHooker>());
            // Alternates between 0 and 1, and both let the level 1 lines through.
            Logger::setLevel(i % 2);
        }
        Logger::setHooker(counting);
    });
    for (auto& th : threads) {
        th.join();
    }
    swapper.join();
    // With the swapper joined, the shared counter is installed and the threshold is 1 (199 % 2),
    // so this line is certain to be counted. The earlier lines may all have gone to the temporary
    // counters, hence the check for more than zero instead of a total.
    Logger::log(1, "T", "last");
    EXPECT_GT(counting->count.load(), 0);
}

}  // namespace
}  // namespace yelm
