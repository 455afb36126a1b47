// Test helper: collects the engine log lines emitted while it lives (installed as the process's log sink).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "yelm/base/Logger.h"

namespace yelm::testing {

// Swaps a sink and a level into the static Logger on construction; destruction clears the sink,
// then puts the old level back. Each sink callback tags its text with a level and appends it under
// the mutex, and the readers work on a copy taken under that lock. The destructor sets the sink to
// null, not to an earlier one, so captures must not nest.
class LogCapture {
  public:
    struct Line {
        int level;
        std::string text;
    };

    explicit LogCapture(int threshold = Logger::DEBUG_LEVEL) : mSink(std::make_shared<Sink>()) {
        mOldLevel = Logger::getLevel();
        Logger::setLevel(threshold);
        Logger::setHooker(mSink);
    }
    ~LogCapture() {
        Logger::setHooker(nullptr);
        Logger::setLevel(mOldLevel);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mSink->mutex);
        return mSink->lines;
    }
    // Lines logged under tag whose message ends with message.
    int count(int level, const std::string& tag, const std::string& message) const {
        // Matching is by suffix: for the line "[Ack] - id not set!", tag "Ack" with message "not
        // set!" counts.
        int n = 0;
        for (const Line& line : lines()) {
            const std::string tagPart = "[" + tag + "] - ";
            // The size test must precede compare, since a longer message would make the start
            // position wrap and compare throw.
            if (line.level == level && line.text.find(tagPart) != std::string::npos &&
                line.text.size() >= message.size() &&
                line.text.compare(line.text.size() - message.size(), message.size(), message) == 0) {
                ++n;
            }
        }
        return n;
    }
    size_t size() const { return lines().size(); }

  private:
    struct Sink final : LoggerHooker {
        void debug(const char* line) override { add(Logger::DEBUG_LEVEL, line); }
        void info(const char* line) override { add(Logger::INFO_LEVEL, line); }
        void warn(const char* line) override { add(Logger::WARN_LEVEL, line); }
        void error(const char* line) override { add(Logger::ERROR_LEVEL, line); }
        void add(int level, const char* line) {
            std::lock_guard<std::mutex> lock(mutex);
            // Builds a std::string from line, so the entry outlives the caller's buffer.
            lines.push_back({level, line});
        }
        mutable std::mutex mutex;
        std::vector<Line> lines;  // GUARDED_BY(mutex)
    };

    std::shared_ptr<Sink> mSink;
    int mOldLevel;
};

}  // namespace yelm::testing
