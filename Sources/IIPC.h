// Interfaces of the local pipe framework: the framed channel (IIPC), what a channel reports to
// (IPCMessageHandler), and who hears of a channel's key changes and end (IKeyChangeObserver).
//
// A channel carries frames over one connected pipe (PipeFrame.h). Channels are always owned through shared
// references: the channel's own threads hold one each, so a channel is freed only after its last thread has
// let go of it, whichever thread releases it. Nothing here throws; results are return values and callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class IIPC;

// Receives what the channels that use it deliver.
//
// Lifetime: a plain channel does not own its handler, which must outlive every channel it serves (an
// IPCClient owns its handler, see IPCClient.h). A handler may serve many channels and so be called on several
// threads at once.
class IPCMessageHandler {
  public:
    virtual ~IPCMessageHandler() = default;

    // The payload of one data frame; the bytes are valid only during the call. Runs on the channel's dispatch
    // task (a thread of its own, never the read thread), one message at a time per channel and in order of
    // arrival: the channel reads its next message only after this returns. An exception thrown here is
    // swallowed.
    virtual void OnMessage(IIPC* channel, const uint8_t* data, uint32_t length) = 0;
    // The channel's pipe broke: its read or write thread ended with 109, 232 or 233 (platform/msg_pipe.h).
    // Called at most once per channel, on its monitor thread, and never once the channel's own ClosePipe,
    // StopThreads or Release has begun. The channel is not freed before this returns; the usual answer is
    // channel->Release(true).
    virtual void OnFailed(IIPC* channel, uint32_t error) = 0;
    // The channel is connected: called on the server's listener thread for an accepted channel (after its
    // threads started), and on the client's connect thread for a client channel.
    virtual void OnConnected(IIPC* channel) = 0;
};

// Told when a channel's key changes and when a channel ends (the pipe server implements it).
class IKeyChangeObserver {
  public:
    virtual ~IKeyChangeObserver() = default;
    // Called on the thread that called SetKey.
    virtual void OnKeyChanged(IIPC* channel) = 0;
    // Called by Release(true), on the releasing thread, after the channel's threads have stopped.
    virtual void OnClosed(IIPC* channel) = 0;
};

// One framed channel. Thread safety: every operation may be called from any thread, including from the
// handler's callbacks on this channel.
class IIPC : public std::enable_shared_from_this<IIPC> {
  public:
    virtual ~IIPC() = default;

    // Hands a received data frame's payload to the handler's OnMessage; no handler, no call.
    virtual void OnData(const uint8_t* data, uint32_t length) = 0;
    // Queues the bytes as one data frame (a copy: the caller's buffer may be reused at once). Dropped
    // silently once the channel's write side has ended. A frame that would take the channel's unsent frames
    // past its bound ends the channel as failed instead (IPCAsync.h).
    virtual void Send(const void* data, uint32_t length) = 0;
    // Disconnects the pipe: blocked reads and writes end, unreported. Frames already delivered to the peer
    // stay readable there; frames still queued here are not sent. The descriptor itself is closed when the
    // channel is freed.
    virtual void ClosePipe() = 0;
    // Stores a new key and tells the observer; an equal key changes nothing and tells nobody.
    virtual void SetKey(const std::string& key) = 0;
    virtual std::string GetKey() = 0;
    // The connection is up (an IPCClient passes this to its handler; nothing otherwise).
    virtual void OnConnected() = 0;
    // Queues a name frame announcing this channel's name.
    virtual void SendName() = 0;
    // Ends the channel: ClosePipe, StopThreads, then Destroy(notify). Acts once; a later call from another
    // thread waits until the first has finished and joins what that one could not (a call from one of the
    // channel's own threads, or from its handler, returns at once). Never waits for the calling thread
    // itself.
    virtual void Release(bool notify) = 0;
    // Tells the observer (OnClosed) when notify is set, and forgets it. The memory goes with the last
    // reference.
    virtual void Destroy(bool notify) = 0;
    // Sets every stop flag, disconnects the pipe so blocked threads wake, and joins the channel's threads,
    // except the calling one (and the read thread when called from the dispatch task, which that thread is
    // waiting for).
    virtual void StopThreads() = 0;
    // Queues one frame of the given type: a name frame (type 1) carries this channel's name and ignores data;
    // any other type carries data. Frames queued by one thread go out in the order of the calls.
    virtual void SendFrame(const void* data, uint32_t length, uint8_t type) = 0;
};
