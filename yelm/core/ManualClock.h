// Test only: a clock whose time moves only when the test says so.
//
// With manual waits, every timed wait (of at least `setManualWaitsFrom` milliseconds, all by default) of the
// engine threads (Clock::waitFor) ends only when its condition holds, a release wakes it, or the test has
// moved the time past its deadline with `advance`; the test can also see which waits are pending and for how
// long they were asked. Without manual waits the waits run on real time and only `nowMs` is the test's.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "yelm/core/Clock.h"

namespace yelm {
namespace testing {

class ManualClock : public Clock {
  public:
    explicit ManualClock(int64_t startMs = 1700000000000LL, bool manualWaits = true)
        : mNow(startMs), mManualWaits(manualWaits) {}

    int64_t nowMs() override { return mNow.load(); }

    void setNow(int64_t ms) {
        mNow.store(ms);
        wakeWaiters();
    }
    void advance(int64_t ms) { setNow(mNow.load() + ms); }

    bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cond, int64_t timeoutMs,
                 const std::function<bool()>& ready) override {
        if (timeoutMs <= 0) {
            return ready();
        }
        timeoutMs = std::min(timeoutMs, kMaxWaitMs);
        if (!mManualWaits || timeoutMs < mManualFromMs.load()) {
            return cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
        }
        const int64_t deadline = nowMs() + timeoutMs;
        Waiter waiter{lock.mutex(), &cond, timeoutMs};
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mWaiters.push_back(&waiter);
            mRequested.push_back(timeoutMs);
        }
        mChanged.notify_all();
        cond.wait(lock, [&]() { return ready() || nowMs() >= deadline; });
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mWaiters.erase(std::find(mWaiters.begin(), mWaiters.end(), &waiter));
        }
        return ready();
    }

    // Shorter waits run on real time (idle polls that the test does not drive).
    void setManualWaitsFrom(int64_t ms) { mManualFromMs.store(ms); }

    // Time passes without a real pause.
    void sleepMs(int64_t ms) override { advance(ms); }

    // Blocks (at most `realTimeoutMs` of real time) until `count` waits asked for `timeoutMs` are pending.
    bool awaitPendingWait(int64_t timeoutMs, int count = 1, int64_t realTimeoutMs = 10000) {
        std::unique_lock<std::mutex> guard(mMutex);
        return mChanged.wait_for(guard, std::chrono::milliseconds(realTimeoutMs), [&]() {
            int n = 0;
            for (const Waiter* waiter : mWaiters) {
                n += waiter->timeoutMs == timeoutMs ? 1 : 0;
            }
            return n >= count;
        });
    }

    // Every timeout asked for so far, in order.
    std::vector<int64_t> requestedWaits() {
        std::lock_guard<std::mutex> guard(mMutex);
        return mRequested;
    }

  private:
    struct Waiter {
        std::mutex* mutex;
        std::condition_variable* cond;
        int64_t timeoutMs;
    };

    // Each waiter's own mutex is taken before it is notified, so a waiter between its test and its wait
    // cannot miss the new time. The clock's mutex is not held meanwhile (waiters register under their own).
    void wakeWaiters() {
        // Copies: a waiter's record lives on its stack only while it waits; its mutex and condition belong
        // to the object that waits and outlive this call.
        std::vector<Waiter> waiters;
        {
            std::lock_guard<std::mutex> guard(mMutex);
            for (const Waiter* waiter : mWaiters) {
                waiters.push_back(*waiter);
            }
        }
        for (const Waiter& waiter : waiters) {
            { std::lock_guard<std::mutex> guard(*waiter.mutex); }
            waiter.cond->notify_all();
        }
    }

    std::atomic<int64_t> mNow;
    const bool mManualWaits;
    std::atomic<int64_t> mManualFromMs{0};
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Waiter*> mWaiters;    // GUARDED_BY(mMutex)
    std::vector<int64_t> mRequested;  // GUARDED_BY(mMutex)
};

}  // namespace testing
}  // namespace yelm
