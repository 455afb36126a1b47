// The network monitor: after each change of the machine's connectivity it tells its observers whether the
// internet is reachable (IPv4 or IPv6). Every change is passed on, also one whose answer equals the previous
// one; nothing is filtered or delayed, and nothing is told at Start.
//
// Thread safety: AddObserver, RemoveObserver and OnConnectivityChanged may be called from any thread. Start,
// Stop and destruction must not overlap one another, and must not be called from an observer. Observers are
// called on the connectivity source's thread with no lock of this class held, so an observer may add or
// remove observers; an observer removed while a notification is under way may still be called once by it.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "push/INetworkChanged.h"
#include "push/NetworkConnectionMonitor.h"

class NetworkEvent {
  public:
    // The process's one monitor, created on first use; it watches this process's network namespace.
    static NetworkEvent& Instance();

    // A monitor of its own over the sources that `factory` makes (tests).
    explicit NetworkEvent(NetworkConnectionMonitor::SourceFactory factory);
    NetworkEvent(const NetworkEvent&) = delete;
    NetworkEvent& operator=(const NetworkEvent&) = delete;

    // Subscribes; a failure is silent (no observer hears of a change) and a later Start tries again.
    void Start();
    void Stop();
    // Appends, also an observer already in the list, which is then called once per entry. Not owned;
    // null is ignored.
    void AddObserver(INetworkChanged* observer);
    // Removes every entry of `observer`.
    void RemoveObserver(INetworkChanged* observer);
    // `connectivity`: platform::kConnectivity* bits.
    void OnConnectivityChanged(uint32_t connectivity);

  private:
    NetworkEvent();

    std::mutex mObserverMutex;  // held only to change or copy the list, never across an observer call
    std::vector<INetworkChanged*> mObservers;  // GUARDED_BY(mObserverMutex); in registration order
    // Last, so that it is destroyed first: its thread ends before the list goes.
    NetworkConnectionMonitor mSubscription;
};
