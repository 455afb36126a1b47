#include "push/HostLogCallback.h"

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cwchar>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

using SharedCallback = std::shared_ptr<const HostLogFunction>;

struct Message {
    SharedCallback callback;  // the one installed when the message was sent
    std::wstring text;
};

// The host's callable and the thread that calls it: a message is formatted on the sending thread, queued,
// and passed on by the delivery thread in the order sent, so no module thread waits for the host.
struct HostLogState {
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable delivered;
    SharedCallback callback;       // GUARDED_BY(mutex)
    std::deque<Message> queue;     // GUARDED_BY(mutex)
    uint64_t sent = 0;             // GUARDED_BY(mutex)
    uint64_t passed = 0;           // GUARDED_BY(mutex)
    bool stopping = false;         // GUARDED_BY(mutex)
    bool idle = false;             // the delivery thread waits without a time-out; GUARDED_BY(mutex)
    int flushes = 0;               // callers in FlushHostLogCallback; GUARDED_BY(mutex)
    std::thread delivery;          // runs while a callable is installed; joined by Clear
    std::thread::id deliveryId;    // GUARDED_BY(mutex)
    std::mutex lifecycle;          // serialises starting and joining the delivery thread
};

// Never destroyed: pipe and engine threads may still send a message while the process exits.
HostLogState& State() {
    static HostLogState* state = new HostLogState;
    return *state;
}

// After passing on what is queued the thread lingers a moment and takes what came meanwhile by itself, so a
// sender pays a wake-up only for the first message after a quiet spell.
constexpr std::chrono::milliseconds kLinger{20};

void Deliver(HostLogState& state) {
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
        if (state.queue.empty()) {
            if (state.stopping) {
                return;  // every message sent before the clear has been passed on
            }
            state.idle = true;
            state.work.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
            state.idle = false;
            continue;
        }
        while (!state.queue.empty()) {
            Message message = std::move(state.queue.front());
            state.queue.pop_front();
            lock.unlock();
            (*message.callback)(message.text.c_str(), 0);
            message.callback.reset();  // the host's captures go here, outside the lock
            lock.lock();
            ++state.passed;
        }
        state.delivered.notify_all();
        state.work.wait_for(lock, kLinger, [&] { return state.stopping || state.flushes > 0; });
    }
}

bool OnDeliveryThread(HostLogState& state) {
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.deliveryId == std::this_thread::get_id();
}

// Ends the delivery thread after it has passed on what is queued.
void StopDelivery(HostLogState& state) {
    std::thread finished;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.delivery.joinable()) {
            return;
        }
        state.stopping = true;
        finished = std::move(state.delivery);
    }
    state.work.notify_all();
    finished.join();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.stopping = false;
    state.deliveryId = std::thread::id();
}

}  // namespace

void SetHostLogCallback(HostLogFunction callback) {
    HostLogState& state = State();
    SharedCallback next = callback ? std::make_shared<const HostLogFunction>(std::move(callback)) : nullptr;
    SharedCallback previous;
    if (OnDeliveryThread(state)) {
        // The host's callable replaces itself: the delivery thread goes on, and a clear from another thread
        // (Uninit) ends it.
        std::lock_guard<std::mutex> lock(state.mutex);
        previous = std::move(state.callback);
        state.callback = std::move(next);
        return;
    }
    std::lock_guard<std::mutex> lifecycle(state.lifecycle);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        previous = std::move(state.callback);
        state.callback = next;
        if (next && !state.delivery.joinable()) {
            state.delivery = std::thread([&state] { Deliver(state); });
            state.deliveryId = state.delivery.get_id();
        }
    }
    if (!next) {
        StopDelivery(state);
    }
    // The old callable goes with its last queued message: its captures are the host's business.
}

void ClearHostLogCallback() {
    SetHostLogCallback(nullptr);
}

void FlushHostLogCallback() {
    HostLogState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    if (state.deliveryId == std::this_thread::get_id()) {
        return;
    }
    const uint64_t target = state.sent;
    ++state.flushes;
    state.work.notify_all();
    state.delivered.wait(lock, [&] { return state.passed >= target || !state.delivery.joinable(); });
    --state.flushes;
}

void ModuleMessage(const wchar_t* format, ...) {
    HostLogState& state = State();
    SharedCallback callback;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        callback = state.callback;
    }
    if (!callback) {
        return;
    }
    wchar_t text[kModuleMessageBufferChars] = {};
    va_list args;
    va_start(args, format);
    // On overflow glibc writes the characters that fit but no terminator, and returns -1: cut here.
    vswprintf(text, kModuleMessageBufferChars, format, args);
    va_end(args);
    text[kModuleMessageBufferChars - 1] = L'\0';
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.delivery.joinable()) {
            state.queue.push_back(Message{std::move(callback), std::wstring(text)});
            ++state.sent;
            if (state.idle) {
                state.work.notify_one();  // a lingering thread comes back by itself
            }
            return;
        }
    }
    // Sent while a clear stops the delivery: passed on here, as a message that started before the clear.
    (*callback)(text, 0);
}
