/*
 * Captures log lines and injects allocation failures for the detector's tests through two scoped
 * objects. Each installs its hook on construction and clears it on destruction instead of putting
 * an earlier one back, so two of the same kind must not overlap. The allocation counters are
 * unsynchronised globals.
 */
#include "yelm/audio/VadTestSupport.h"

#include <cstdlib>

#include "yelm/audio/VadAlloc.h"

namespace yelm {
namespace vadtest {
namespace {

int gFailAt = 0;
int gAllocations = 0;
bool gFailed = false;

void* failingCalloc(size_t count, size_t bytes) {
    // Counting goes on after the failure, so exactly one allocation fails; with failAt 0 the
    // count, which starts at 1, does not match.
    if (++gAllocations == gFailAt) {
        gFailed = true;
        return nullptr;
    }
    return std::calloc(count, bytes);
}

// Splits "[time][yelm][LEVEL][tag] - tid message" into tag and message.
bool parse(const std::string& line, std::string* tag, std::string* message) {
    // Skipping the 6 characters of "[yelm]" makes the first "][" the one between level and tag.
    const size_t levelEnd = line.find("][", line.find("[yelm]") + 6);
    if (levelEnd == std::string::npos) {
        return false;
    }
    const size_t tagStart = levelEnd + 2;
    const size_t tagEnd = line.find("] - ", tagStart);
    if (tagEnd == std::string::npos) {
        return false;
    }
    *tag = line.substr(tagStart, tagEnd - tagStart);
    const size_t space = line.find(' ', tagEnd + 4);
    *message = space == std::string::npos ? "" : line.substr(space + 1);
    return true;
}

}  // namespace

int LogCapture::count(const std::string& tag, const std::string& text, int level) const {
    int n = 0;
    for (const LogLine& l : lines) {
        std::string t;
        std::string m;
        // The message keeps its trailing newline, so text has to include it.
        if (parse(l.text, &t, &m) && t == tag && m == text && (level < 0 || level == l.level)) {
            ++n;
        }
    }
    return n;
}

std::vector<std::string> LogCapture::messages(const std::string& tag) const {
    std::vector<std::string> out;
    for (const LogLine& l : lines) {
        std::string t;
        std::string m;
        if (parse(l.text, &t, &m) && t == tag) {
            out.push_back(m);
        }
    }
    return out;
}

ScopedLogCapture::ScopedLogCapture() : mCapture(std::make_shared<LogCapture>()), mLevel(Logger::getLevel()) {
    Logger::setLevel(Logger::DEBUG_LEVEL);
    Logger::setHooker(mCapture);
}

ScopedLogCapture::~ScopedLogCapture() {
    Logger::setHooker(nullptr);
    Logger::setLevel(mLevel);
}

ScopedAllocFailure::ScopedAllocFailure(int failAt) {
    gFailAt = failAt;
    gAllocations = 0;
    gFailed = false;
    vadSetAllocHook(failingCalloc);
}

// The counters are left alone, so allocations() and failed() can still be read after the scope has
// ended.
ScopedAllocFailure::~ScopedAllocFailure() {
    vadSetAllocHook(nullptr);
}

int ScopedAllocFailure::allocations() {
    return gAllocations;
}

bool ScopedAllocFailure::failed() {
    return gFailed;
}

}  // namespace vadtest
}  // namespace yelm
