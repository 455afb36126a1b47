#include "push/NetworkConnectionMonitor.h"

#include <utility>

NetworkConnectionMonitor::NetworkConnectionMonitor()
    : NetworkConnectionMonitor(platform::SystemConnectivity) {}

NetworkConnectionMonitor::NetworkConnectionMonitor(SourceFactory factory) : mFactory(std::move(factory)) {}

NetworkConnectionMonitor::~NetworkConnectionMonitor() {
    Stop();
}

bool NetworkConnectionMonitor::Start(Callable callable) {
    if (mSubscribed) {
        return true;
    }
    if (!mSource && mFactory) {
        mSource = mFactory();
    }
    mSubscribed = mSource && mSource->Start(std::move(callable));
    return mSubscribed;
}

void NetworkConnectionMonitor::Stop() {
    if (mSource) {
        mSource->Stop();
        mSource.reset();
    }
    mSubscribed = false;
}
