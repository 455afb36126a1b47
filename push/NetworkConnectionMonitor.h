// The subscription to the machine's connectivity changes that NetworkEvent holds.
//
// Thread safety: none of its own. Its owner calls Start, Stop and the destructor from one thread at a time;
// the callable runs on the connectivity source's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/connectivity.h"

class NetworkConnectionMonitor {
  public:
    using Callable = std::function<void(uint32_t connectivity)>;
    using SourceFactory = std::function<std::unique_ptr<platform::ConnectivitySource>()>;

    // Subscribes to the kernel's routing state of this process's network namespace.
    NetworkConnectionMonitor();
    // `factory` makes the source on the first Start after construction or Stop.
    explicit NetworkConnectionMonitor(SourceFactory factory);
    ~NetworkConnectionMonitor();
    NetworkConnectionMonitor(const NetworkConnectionMonitor&) = delete;
    NetworkConnectionMonitor& operator=(const NetworkConnectionMonitor&) = delete;

    // Calls `callable` with the connectivity value (platform::kConnectivity* bits) after every change of it;
    // the value at subscription is not reported. While subscribed, drops `callable` and returns true. On
    // failure drops it and returns false; a later Start tries again.
    bool Start(Callable callable);
    // Ends the subscription: when it returns the callable is not running and will not be called again.
    void Stop();
    bool Subscribed() const { return mSubscribed; }

  private:
    SourceFactory mFactory;
    std::unique_ptr<platform::ConnectivitySource> mSource;
    bool mSubscribed = false;
};
