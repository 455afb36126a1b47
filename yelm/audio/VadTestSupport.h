// Test fixtures shared by the detector's tests: a log sink that keeps lines, and an allocator that fails on
// request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/base/Logger.h"

namespace yelm {
namespace vadtest {

struct LogLine {
    int level;
    std::string text;
};

class LogCapture : public LoggerHooker {
  public:
    void debug(const char* line) override { lines.push_back({0, line}); }
    void info(const char* line) override { lines.push_back({1, line}); }
    void warn(const char* line) override { lines.push_back({2, line}); }
    void error(const char* line) override { lines.push_back({3, line}); }

    // Lines of the tag whose message is exactly text, at the given level (-1: any).
    int count(const std::string& tag, const std::string& text, int level = -1) const;
    // The messages of the tag, in order.
    std::vector<std::string> messages(const std::string& tag) const;

    std::vector<LogLine> lines;
};

// Installs a LogCapture at level 0 for its lifetime.
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    LogCapture& operator*() { return *mCapture; }
    LogCapture* operator->() { return mCapture.get(); }

  private:
    std::shared_ptr<LogCapture> mCapture;
    int mLevel;
};

// While alive, the detector's allocation number failAt (from 1) fails; 0 fails none. Counts every allocation.
class ScopedAllocFailure {
  public:
    explicit ScopedAllocFailure(int failAt);
    ~ScopedAllocFailure();
    static int allocations();
    static bool failed();
};

}  // namespace vadtest
}  // namespace yelm
