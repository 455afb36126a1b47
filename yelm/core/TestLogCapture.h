// Test only: collects every engine log line (debug level and up) while it lives, then restores standard
// output and the previous level.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "yelm/base/Logger.h"

namespace yelm {
namespace testing {

class TestLogCapture {
  public:
    TestLogCapture() : mSink(std::make_shared<Sink>()), mPreviousLevel(Logger::getLevel()) {
        Logger::setLevel(Logger::DEBUG_LEVEL);
        Logger::setHooker(mSink);
    }
    ~TestLogCapture() {
        Logger::setHooker(nullptr);
        Logger::setLevel(mPreviousLevel);
    }
    TestLogCapture(const TestLogCapture&) = delete;
    TestLogCapture& operator=(const TestLogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mSink->mutex);
        return mSink->lines;
    }
    std::string all() const {
        std::string text;
        for (const std::string& line : lines()) {
            text += line;
            text += '\n';
        }
        return text;
    }
    bool contains(const std::string& fragment) const { return all().find(fragment) != std::string::npos; }

  private:
    struct Sink final : LoggerHooker {
        void info(const char* line) override { add(line); }
        void debug(const char* line) override { add(line); }
        void warn(const char* line) override { add(line); }
        void error(const char* line) override { add(line); }
        void add(const char* line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.emplace_back(line);
        }
        std::mutex mutex;
        std::vector<std::string> lines;  // GUARDED_BY(mutex)
    };

    std::shared_ptr<Sink> mSink;
    int mPreviousLevel;
};

}  // namespace testing
}  // namespace yelm
