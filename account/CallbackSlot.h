// Holders for the account client's pending callbacks.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace sso {

// One replaceable callback. A requesting thread may replace it while the dispatch task calls it: callers take
// a copy under the lock and call the copy outside it, so replacement and invocation never overlap.
template <class F>
class CallbackSlot {
  public:
    void Set(F f) {
        std::lock_guard<std::mutex> lock(mMutex);
        mCallback = std::move(f);
    }
    F Get() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCallback;
    }

  private:
    mutable std::mutex mMutex;
    F mCallback;  // GUARDED_BY(mMutex)
};

// Pending callbacks by service id. Entries are never removed: a later request for the same sid replaces its
// callable, and an answered entry stays. The table's mutex is held across a whole request (registration, then
// the send or the local reply) and across the dispatcher's look-up and call, so a callback kept here must not
// issue a request of its own table.
template <class F>
struct SidTable {
    std::mutex mutex;
    std::map<std::string, F> entries;  // GUARDED_BY(mutex)
};

}  // namespace sso
