// The engine's process-wide logging call and its sink interface.
//
// Thread safety: every operation may be called from any thread at any time. The threshold is atomic and the
// sink is swapped under a lock, so a line is delivered either to the old or to the new sink, never to a
// destroyed one.
#pragma once

#include <memory>

#include "yelm/base/Portability.h"

namespace yelm {

// Receives finished lines (no trailing newline of the logger's own). The pointer is valid only during the
// call. Serialising output is the sink's job, and so is keeping the caller from waiting for its file
// (LoggerWriter.h). Owned through a shared reference made with its concrete type.
class LoggerHooker {
  public:
    virtual void info(const char* line) = 0;
    virtual void debug(const char* line) = 0;
    virtual void warn(const char* line) = 0;
    virtual void error(const char* line) = 0;  // level 3 and every unknown level

  protected:
    ~LoggerHooker() = default;
};

class Logger {
  public:
    static constexpr int DEBUG_LEVEL = 0;
    static constexpr int INFO_LEVEL = 1;
    static constexpr int WARN_LEVEL = 2;
    static constexpr int ERROR_LEVEL = 3;
    // Bytes of one line including its terminator.
    static constexpr int kLineBufferBytes = 4096;

    // Formats and emits one line; calls below the threshold cost one comparison.
    static void log(int level, const char* tag, const char* fmt, ...) YELM_PRINTF_FORMAT(3, 4);
    static int getLevel();
    // Whether a line at this level would be emitted: guards arguments that cost something to build.
    static bool isEnabled(int level) { return level >= getLevel(); }
    static void setLevel(int level);
    // An empty reference restores standard output (written by its own thread, LoggerWriter.h).
    static void setHooker(std::shared_ptr<LoggerHooker> hooker);
    // libwebsockets emitter: every library line is logged at warning level under "LWS".
    static void lwsLogEmit(int lwsLevel, const char* line);
};

}  // namespace yelm
