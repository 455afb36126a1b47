// The push pipe server's handler: reads each client frame as a PushRequest, takes a hello (type 0) as "a
// client is listening", and on any channel failure forgets that again. Connections alone change nothing.
//
// Thread safety: called on the channels' dispatch tasks (OnMessage) and monitor threads (OnFailed), several
// channels at once; the flag is changed, and every decision on it taken, under the owner's cache lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "Sources/IPCServer.h"

class PushPipeHelper;

class PushServerHandler : public IPCServerHandler {
  public:
    // owner is not owned and outlives the handler.
    explicit PushServerHandler(PushPipeHelper* owner) : mOwner(owner) {}

    // A frame that does not read as a PushRequest, or whose type is not 0, is ignored; a hello (also one that
    // carries other fields, and an empty frame) sets the flag and releases the cached push to every client.
    void OnMessage(IIPC* channel, const uint8_t* data, uint32_t length) override;
    // Releases the channel (the default handling), then clears the flag and the cached push.
    void OnFailed(IIPC* channel, uint32_t error) override;
    void OnConnected(IIPC* channel) override;

    // One flag for all clients: set by any client's hello, cleared by any client's failure. Decisions on it
    // are taken under the owner's cache lock; reading it alone is only a snapshot.
    bool ClientConnected() const { return mClientConnected.load(); }

  private:
    friend class PushPipeHelper;

    PushPipeHelper* const mOwner;
    std::atomic<bool> mClientConnected{false};
};
