#include "yelm/core/QueueThread.h"

#include <utility>

#include "yelm/base/Logger.h"
#include "yelm/core/EngineImpl.h"

namespace yelm {

QueueThreadBase::QueueThreadBase(std::shared_ptr<Clock> clock, const char* tag)
    : mClock(std::move(clock)), mTag(tag) {}

QueueThreadBase::~QueueThreadBase() {
    Lock held(mMutex);
    mRunning = false;
    if (!mThread.joinable()) {
        return;
    }
    std::thread thread = std::move(mThread);
    held.unlock();
    mCond.notify_all();
    if (thread.get_id() == std::this_thread::get_id()) {
        // The engine never destroys a component on that component's own thread; should it happen anyway,
        // a join would throw and end the process.
        Logger::log(Logger::ERROR_LEVEL, mTag, "destroyed on its own thread, detached\n");
        thread.detach();
        return;
    }
    thread.join();
}

void QueueThreadBase::start(const EngineImpl* engine, std::function<void()> body) {
    Lock held(mMutex);
    if (mThread.joinable()) {
        return;
    }
    mThread = std::thread([this, engine, body = std::move(body)]() {
        EngineThreadMark mark(engine);
        {
            // Orders the body after start's writes of mThread and mThreadId.
            Lock sync(mMutex);
        }
        body();
    });
    mThreadId = mThread.get_id();
}

bool QueueThreadBase::release() {
    Lock held(mMutex);
    mRunning = false;
    // On its own thread the loop ends after the current item; the join is left to a later release from
    // elsewhere (at the latest the destructor).
    const bool joinable = mThread.joinable() && mThreadId != std::this_thread::get_id();
    std::thread thread = joinable ? std::move(mThread) : std::thread();
    held.unlock();
    mCond.notify_all();
    if (!joinable) {
        return false;
    }
    thread.join();
    return true;
}

bool QueueThreadBase::onThread() const {
    return mThreadId == std::this_thread::get_id();
}

bool QueueThreadBase::running(const Lock& /*held*/) const {
    return mRunning;
}

bool QueueThreadBase::running() {
    Lock held(mMutex);
    return mRunning;
}

bool QueueThreadBase::waitFor(Lock& held, int64_t timeoutMs, const std::function<bool()>& ready) {
    return mClock->waitFor(held, mCond, timeoutMs, [this, &ready]() { return !mRunning || ready(); });
}

void QueueThreadBase::wait(Lock& held, const std::function<bool()>& ready) {
    mCond.wait(held, [this, &ready]() { return !mRunning || ready(); });
}

}  // namespace yelm
