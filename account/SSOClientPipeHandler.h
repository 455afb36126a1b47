// The handler of the account pipe connection: the response dispatcher, the connection reports and the restart
// of the connect thread after every loss.
//
// Each data frame is parsed as one CommandOps envelope and its answer handed to the callback that the
// matching request left in the SSOClient. Frames that do not parse, envelopes without a response case, and
// service-token answers for a sid nobody asked about are dropped silently.
//
// Lifetime: made by SSOClient::Start and shared with its connector; the owner must outlive the connector.
#pragma once

#include <atomic>
#include <cstdint>

#include "Sources/IPCClient.h"

namespace sso {

class SSOClient;

class SSOClientPipeHandler : public ClientPipeHandler {
  public:
    // Before the connector starts.
    void SetOwner(SSOClient* owner) { mOwner.store(owner); }

    // On the channel's dispatch task.
    void OnMessage(IIPC* channel, const uint8_t* data, uint32_t length) override;
    // On the connect thread: the connection callback hears true.
    void OnConnected(IIPC* channel) override;
    // On the channel's monitor thread: the connection callback hears false, then a new connect thread starts.
    void OnDisconnected(IIPC* channel) override;

  private:
    std::atomic<SSOClient*> mOwner{nullptr};
};

}  // namespace sso
