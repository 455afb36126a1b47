// Internet connectivity of this machine, as a 32-bit value with one bit per address family, and a source that
// reports every change of that value.
//
// On Windows the value is the Network List Manager's (connectivity_win.cpp), which probes the internet.
// On Linux the value is derived from the kernel's routing state, not from a probe: a family counts as connected while
// a main-table default route of that family leaves through an interface that is up and running and holds a
// global address of the same family. A captive portal or a dead upstream therefore still counts as connected.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

constexpr uint32_t kConnectivityIpv4Internet = 0x40;
constexpr uint32_t kConnectivityIpv6Internet = 0x400;

// Delivers the connectivity value whenever it changes.
//
// Thread safety: Start, Stop and destruction may be called from any thread except the callback's own; they
// are serialised internally. Current may be called from any thread at any time.
class ConnectivitySource {
  public:
    virtual ~ConnectivitySource() = default;

    // Takes the first reading silently (Current() holds it afterwards) and then calls `callback` with the new
    // value on a thread of the source each time the value changes. Returns true when subscribed. While
    // already subscribed it returns true at once and drops `callback`. On failure nothing runs and a later
    // Start retries.
    virtual bool Start(std::function<void(uint32_t)> callback) = 0;
    // Ends the subscription; when it returns the callback is not running and will not be called again. The
    // callback must not call Stop (Stop waits for the callback's thread).
    virtual void Stop() = 0;
    // The last value read; 0 before the first Start.
    virtual uint32_t Current() const = 0;
};

#ifdef _WIN32
// The Network List Manager's connectivity (its NLM_CONNECTIVITY bits, which the values above are part of).
std::unique_ptr<ConnectivitySource> NetworkListConnectivity();
#else
// The kernel's routing netlink (rtnetlink) of the calling process's network namespace.
std::unique_ptr<ConnectivitySource> RtnetlinkConnectivity();
#endif

// The system's own source: the Network List Manager on Windows, rtnetlink on Linux.
inline std::unique_ptr<ConnectivitySource> SystemConnectivity() {
#ifdef _WIN32
    return NetworkListConnectivity();
#else
    return RtnetlinkConnectivity();
#endif
}

// One reading of the kernel state that the value is computed from. Exposed so the rules can be tested on
// their own; the source fills it from netlink dumps.
struct NetLink {
    int index = 0;
    unsigned flags = 0;  // IFF_*
};
struct NetAddress {
    int family = 0;  // AF_INET or AF_INET6
    int index = 0;
    unsigned char scope = 0;  // RT_SCOPE_*
    uint32_t flags = 0;       // IFA_F_*
};
struct NetRoute {
    int family = 0;
    uint32_t table = 0;
    unsigned char type = 0;  // RTN_*
    unsigned char dstLen = 0;
    std::vector<int> outIndexes;  // one per next hop
};
struct NetSnapshot {
    std::vector<NetLink> links;
    std::vector<NetAddress> addresses;
    std::vector<NetRoute> routes;
};

uint32_t ConnectivityFromSnapshot(const NetSnapshot& snapshot);

}  // namespace platform
