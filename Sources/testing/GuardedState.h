// A value behind a mutex with a condition variable: threads change it with Update, a test waits for a
// predicate on it with a deadline. The one way tests here wait for another thread; no test sleeps.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testing_support {

// Long enough for a loaded sanitizer run; a passing wait returns as soon as its predicate holds.
constexpr std::chrono::milliseconds kDefaultWaitMs{10000};

template <class T>
class GuardedState {
  public:
    // Runs f(value) and wakes every waiter, both under the lock: a waiter that sees the change may end its
    // test and destroy this object at once, so the wake-up must be over by the time it can look.
    template <class F>
    void Update(F f) {
        std::lock_guard<std::mutex> lock(mMutex);
        f(mValue);
        mCv.notify_all();
    }

    // True when pred(value) held before the deadline.
    template <class P>
    bool WaitFor(P pred, std::chrono::milliseconds timeout = kDefaultWaitMs) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mCv.wait_for(lock, timeout, [&] { return pred(mValue); });
    }

    T Get() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mValue;
    }

  private:
    mutable std::mutex mMutex;
    std::condition_variable mCv;
    T mValue{};
};

}  // namespace testing_support
