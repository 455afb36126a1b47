// The channels one end of the pipe framework keeps: the server's accepted channels, a client connector's
// current channel. Both follow the same lifetime rules, kept here:
//
//   - A channel is listed before its threads start, so whatever its first message triggers (a broadcast)
//     already reaches it.
//   - Every channel made is also tracked, weakly, until its memory is freed: a channel that left the list
//     through its own failure may still be running its failure path, and the owner's destructor waits for
//     it by releasing it again.
//   - References are dropped and channels released outside the owner's lock: a channel's dispatch thread
//     may be waiting for that lock (Broadcast), and a release waits for the channel's threads.
//   - The last reference frees the channel; a channel thread that drops it detaches itself instead of
//     joining (IPCAsync), so no thread ever joins itself.
//
// Not thread-safe by itself: every call is made with the owner's lock held, except `ReleaseAll` on what
// `TakeAll` handed out, which is made with no lock held.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "Sources/IIPC.h"

template <class Channel>
class ChannelRegistry {
  public:
    // What TakeAll empties the registry into.
    struct Taken {
        std::vector<std::shared_ptr<Channel>> listed;
        std::vector<std::weak_ptr<Channel>> tracked;
    };

    // Lists and tracks a new channel after the listed ones.
    void Add(const std::shared_ptr<Channel>& channel) {
        Track(channel);
        mListed.push_back(channel);
    }
    // Lists and tracks a new channel as the only one listed; the one it replaces is handed back, to be
    // dropped outside the lock (it stays tracked).
    std::shared_ptr<Channel> Replace(const std::shared_ptr<Channel>& channel) {
        Track(channel);
        std::shared_ptr<Channel> previous = Current();
        mListed.assign(1, channel);
        return previous;
    }
    // Takes the channel off the list (it stays tracked) and hands its reference back, to be dropped outside
    // the lock; null when it was not listed.
    std::shared_ptr<Channel> Remove(const IIPC* channel) {
        auto listed =
            std::find_if(mListed.begin(), mListed.end(),
                         [channel](const std::shared_ptr<Channel>& c) { return c.get() == channel; });
        if (listed == mListed.end()) {
            return nullptr;
        }
        std::shared_ptr<Channel> removed = std::move(*listed);
        mListed.erase(listed);
        return removed;
    }

    // The listed channels, in the order they were listed.
    const std::vector<std::shared_ptr<Channel>>& Listed() const { return mListed; }
    // The channel listed last, or null.
    std::shared_ptr<Channel> Current() const { return mListed.empty() ? nullptr : mListed.back(); }

    // Empties the registry; the caller then releases what it got with ReleaseAll, outside the lock.
    Taken TakeAll() {
        Taken taken;
        taken.listed.swap(mListed);
        taken.tracked.swap(mTracked);
        return taken;
    }
    // Releases the listed channels, then every tracked one still alive, which waits for a failure path that
    // is still running. No lock held.
    static void ReleaseAll(const Taken& taken, bool notify) {
        for (const auto& channel : taken.listed) {
            channel->Release(notify);
        }
        for (const auto& weak : taken.tracked) {
            if (auto channel = weak.lock()) {
                channel->Release(notify);
            }
        }
    }

  private:
    void Track(const std::shared_ptr<Channel>& channel) {
        mTracked.erase(std::remove_if(mTracked.begin(), mTracked.end(),
                                      [](const std::weak_ptr<Channel>& w) { return w.expired(); }),
                       mTracked.end());
        mTracked.push_back(channel);
    }

    std::vector<std::shared_ptr<Channel>> mListed;
    std::vector<std::weak_ptr<Channel>> mTracked;
};
