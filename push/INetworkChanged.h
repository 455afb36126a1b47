// Observer of the network monitor (NetworkEvent).
#pragma once

class INetworkChanged {
  public:
    // Called after every connectivity change, on whatever thread delivers it, possibly on several threads at
    // once; also when `connected` equals the previous call's. `connected`: IPv4 or IPv6 internet is
    // reachable.
    virtual void OnNetworkChanged(bool connected) = 0;

  protected:
    // Observers are not owned, and never deleted, through this interface.
    ~INetworkChanged() = default;
};
