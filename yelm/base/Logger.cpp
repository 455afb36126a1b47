/*
 * Turns a printf-style call into one finished line and hands it to the installed sink, or to the
 * standard output writer when there is none. The level check comes first, so a dropped call
 * formats nothing; the sink is looked up last, and its lock is held only while the reference is
 * copied. All threads share the threshold and the sink reference.
 */
#include "yelm/base/Logger.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "yelm/base/LoggerWriter.h"
#include "yelm/base/TimeUtils.h"

namespace yelm {
namespace {

std::atomic<int> gThreshold{Logger::INFO_LEVEL};

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
// Call only with sinkMutex() held.
std::shared_ptr<LoggerHooker>& sinkRef() {
    static std::shared_ptr<LoggerHooker> sink;
    return sink;
}

// The returned copy keeps the sink alive after the lock is gone, so log() can call it while
// another thread replaces it.
std::shared_ptr<LoggerHooker> currentSink() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return sinkRef();
}

const char* levelLabel(int level) {
    switch (level) {
        case 0:
            return "[DEBUG]";
        case 1:
            return "[INFO]";
        case 2:
            return "[WARN]";
        case 3:
            return "[ERROR]";
        default:
            return "[UNKNOWN]";
    }
}

}  // namespace

void Logger::log(int level, const char* tag, const char* fmt, ...) {
    if (level < gThreshold.load(std::memory_order_relaxed)) {
        return;
    }
    std::string time;
    TimeUtils::formatLocalTime(time);
    std::string timePart = "[" + time + "]";
    auto tid = static_cast<unsigned long long>(portable::currentThreadId());

    char line[kLineBufferBytes] = {0};
    int n = std::snprintf(line, sizeof line, "%s[yelm]%s[%s] - %llx ", timePart.c_str(), levelLabel(level),
                          tag ? tag : "", tid);
    if (n < 0) {
        n = 0;
    }
    // The message gets the bound 4095 - n, so a line never exceeds 4094 characters.
    if (n < kLineBufferBytes - 2) {
        va_list args;
        va_start(args, fmt);
        // The bound counts the terminator: a 50-byte prefix leaves 4045 bytes, so 4044 characters
        // of message.
        std::vsnprintf(line + n, static_cast<size_t>(kLineBufferBytes - 1 - n), fmt, args);
        va_end(args);
    } else {
        // snprintf returns the length it wanted, so a very long tag can make n exceed the buffer;
        // indexing with it would run past the end.
        line[kLineBufferBytes - 2] = '\0';
    }

    std::shared_ptr<LoggerHooker> sink = currentSink();
    if (!sink) {
        // Queued: the standard output's own thread writes it, so the caller never waits for a console.
        std::string text(line);
        text += '\n';
        standardOutputWriter().write(std::move(text));
        return;
    }
    switch (level) {
        case 0:
            sink->debug(line);
            break;
        case 1:
            sink->info(line);
            break;
        case 2:
            sink->warn(line);
            break;
        default:
            sink->error(line);
            break;
    }
}

int Logger::getLevel() {
    return gThreshold.load(std::memory_order_relaxed);
}

void Logger::setLevel(int level) {
    gThreshold.store(level, std::memory_order_relaxed);
}

void Logger::setHooker(std::shared_ptr<LoggerHooker> hooker) {
    std::shared_ptr<LoggerHooker> previous;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // Moved out rather than overwritten: a sink whose destructor logs would otherwise lock
        // sinkMutex() twice on one thread.
        previous = std::move(sinkRef());
        sinkRef() = std::move(hooker);
    }
    // The previous sink may be destroyed here, outside the lock.
}

void Logger::lwsLogEmit(int lwsLevel, const char* line) {
    // The library's text is an argument, not the format, so a percent sign in it stays literal.
    log(WARN_LEVEL, "LWS", "level:%d %s", lwsLevel, line);
}

}  // namespace yelm
