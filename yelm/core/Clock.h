// The engine's time source and timed waits, injected so that time-outs, back-offs and idle waits can be
// driven by a test clock instead of the wall clock.
//
// Thread safety: every operation may be called from any thread at any time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace yelm {

class Clock {
  public:
    // The longest timed wait any engine thread makes: longer configured waits are cut to this.
    static constexpr int64_t kMaxWaitMs = 864000LL * 1000;

    virtual ~Clock() = default;

    // Milliseconds since the Unix epoch.
    virtual int64_t nowMs() = 0;

    // Waits on `cond` (with `lock` held on entry and on return) until `ready` answers true or `timeoutMs` has
    // passed; a timeout above kMaxWaitMs is cut to it, one of 0 or below returns at once. Answers `ready()`.
    // `ready` is always tested under `lock`, so a notification sent under the same mutex is never lost.
    virtual bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cond, int64_t timeoutMs,
                         const std::function<bool()>& ready) = 0;

    // Pauses the calling thread (the polling loops that have nothing to wait on).
    virtual void sleepMs(int64_t ms) = 0;

    // The process's wall clock.
    static std::shared_ptr<Clock> system();
};

}  // namespace yelm
