// The one shape of every engine thread that waits for work: a thread, a mutex, a condition variable, a queue
// and a running flag.
//
// The owner's loop body runs on the thread and takes items under the mutex; producers append under the mutex
// and wake the thread. Every wait tests the running flag and the owner's own readiness predicate under the
// mutex, so a release or an item that arrives while the thread is busy is never lost. `release` clears the
// flag under the mutex, wakes every waiter and joins the thread, except when it is called on that very
// thread: then the loop ends after its current item and the join is left to a later release from elsewhere,
// at the latest to the destructor.
//
// Thread safety: every operation may be called from any thread; `start` once, before the object is shared.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "yelm/core/Clock.h"

namespace yelm {

class EngineImpl;

// The part that does not depend on the item type.
class QueueThreadBase {
  public:
    using Lock = std::unique_lock<std::mutex>;

    QueueThreadBase(std::shared_ptr<Clock> clock, const char* tag);
    ~QueueThreadBase();
    QueueThreadBase(const QueueThreadBase&) = delete;
    QueueThreadBase& operator=(const QueueThreadBase&) = delete;

    // Runs `body` on a new thread, marked as a thread of `engine` (may be null in tests). The running flag is
    // set from construction on, so a release before the thread got going still stops it.
    void start(const EngineImpl* engine, std::function<void()> body);
    // Clears the running flag, wakes every waiter and joins the thread (not when called on the thread
    // itself). True when it joined the thread.
    bool release();
    // The calling thread is this object's thread.
    bool onThread() const;

    Lock lock() { return Lock(mMutex); }
    std::condition_variable& cond() { return mCond; }
    bool running(const Lock& held) const;
    bool running();
    // Waits (mutex held) until `ready()` or the running flag is cleared, for at most `timeoutMs`; answers
    // whether it was woken by one of those (false: the time ran out).
    bool waitFor(Lock& held, int64_t timeoutMs, const std::function<bool()>& ready);
    // The same without a time limit.
    void wait(Lock& held, const std::function<bool()>& ready);
    void notifyAll() { mCond.notify_all(); }
    void notifyOne() { mCond.notify_one(); }

  private:
    const std::shared_ptr<Clock> mClock;
    const char* const mTag;
    std::mutex mMutex;
    std::condition_variable mCond;
    bool mRunning = true;       // GUARDED_BY(mMutex)
    std::thread mThread;        // GUARDED_BY(mMutex)
    std::thread::id mThreadId;  // written once by start, under mMutex, before the body runs
};

template <class Item>
class QueueThread : public QueueThreadBase {
  public:
    using QueueThreadBase::QueueThreadBase;
    // The thread is stopped before the queue it reads goes away.
    ~QueueThread() { release(); }

    // Appends one item and wakes one or every waiter; false (item dropped) once released.
    bool push(Item item, bool wakeAll) {
        Lock held = lock();
        if (!running(held)) {
            return false;
        }
        mItems.push_back(std::move(item));
        held.unlock();
        if (wakeAll) {
            notifyAll();
        } else {
            notifyOne();
        }
        return true;
    }

    // The queue, with the mutex held by the caller.
    std::deque<Item>& items(const Lock& /*held*/) { return mItems; }

  private:
    std::deque<Item> mItems;  // GUARDED_BY(mutex)
};

}  // namespace yelm
