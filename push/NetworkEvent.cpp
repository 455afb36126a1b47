#include "push/NetworkEvent.h"

#include <algorithm>

namespace {

constexpr uint32_t kInternetConnectivityMask =
    platform::kConnectivityIpv4Internet | platform::kConnectivityIpv6Internet;
static_assert(kInternetConnectivityMask == 0x440);

}  // namespace

NetworkEvent& NetworkEvent::Instance() {
    static NetworkEvent instance;
    return instance;
}

NetworkEvent::NetworkEvent() = default;

NetworkEvent::NetworkEvent(NetworkConnectionMonitor::SourceFactory factory)
    : mSubscription(std::move(factory)) {}

void NetworkEvent::Start() {
    mSubscription.Start([this](uint32_t connectivity) { OnConnectivityChanged(connectivity); });
}

void NetworkEvent::Stop() {
    mSubscription.Stop();
}

void NetworkEvent::AddObserver(INetworkChanged* observer) {
    if (observer == nullptr) {
        return;  // would crash the next notification
    }
    std::lock_guard<std::mutex> lock(mObserverMutex);
    mObservers.push_back(observer);
}

void NetworkEvent::RemoveObserver(INetworkChanged* observer) {
    std::lock_guard<std::mutex> lock(mObserverMutex);
    mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

void NetworkEvent::OnConnectivityChanged(uint32_t connectivity) {
    const bool connected = (connectivity & kInternetConnectivityMask) != 0;
    std::vector<INetworkChanged*> observers;
    {
        std::lock_guard<std::mutex> lock(mObserverMutex);
        observers = mObservers;
    }
    for (INetworkChanged* observer : observers) {
        observer->OnNetworkChanged(connected);
    }
}
