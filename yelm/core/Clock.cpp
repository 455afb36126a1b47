#include "yelm/core/Clock.h"

#include <chrono>
#include <thread>

#include "yelm/base/TimeUtils.h"

namespace yelm {
namespace {

class SystemClock final : public Clock {
  public:
    int64_t nowMs() override { return TimeUtils::currentTimeMillis(); }

    bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cond, int64_t timeoutMs,
                 const std::function<bool()>& ready) override {
        if (timeoutMs <= 0) {
            return ready();
        }
        if (timeoutMs > kMaxWaitMs) {
            timeoutMs = kMaxWaitMs;
        }
        // Steady time: a wall-clock step must neither cut a wait short nor stretch it.
        return cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }

    void sleepMs(int64_t ms) override {
        if (ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }
};

}  // namespace

std::shared_ptr<Clock> Clock::system() {
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace yelm
