// The framed asynchronous channel over one connected pipe: a read thread with its dispatch thread, a write
// thread with its frame queue, and a monitor thread that reports a broken pipe to the handler.
//
// Life of a channel: Create() gives an empty channel; its creator fills pipe, handler and observer, then
// calls StartThreads(). It runs until Release(): by its handler (usually from OnFailed) or by its owner. The
// channel's threads each hold a shared reference to it, so whoever drops the last reference, the memory
// outlives every thread that uses it; a thread that drops the last reference to its own channel detaches
// itself instead of joining.
//
// Threads:
//   read thread      receives one message at a time (at most 131072 bytes; longer messages come as slices)
//                    and hands it to the dispatch thread, which it awaits.
//   dispatch thread  runs the handler's OnMessage, one message at a time and in order of arrival; it lives as
//                    long as the read thread.
//   write thread     sends the queued frames in queue order: one pipe message each, or consecutive pieces
//                    for a frame longer than the pipe carries at once (PipeFrame.h). A frame the pipe still
//                    refuses is dropped with a line on the framework's output.
//   monitor thread   waits for the first of: the read thread's end, the write thread's end, a stop; it calls
//                    the handler's OnFailed once when a thread ended with a pipe error (109, 232, 233) and
//                    the channel was not being stopped by its own side.
//
// Bound: frames waiting to be written hold at most kMaxQueuedBytes. A frame that would pass it ends the
// channel as failed (OnFailed with 109, as a broken pipe), so a peer that stops reading cannot grow the
// process without limit.
//
// Locks: the server's lock is taken before a channel's mutex (Broadcast -> Send); the channel never calls out
// with its mutex held.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Sources/IIPC.h"
#include "platform/msg_pipe.h"

class IPCAsync : public IIPC {
  public:
    // Twice the largest push the engine accepts (16 MiB), so one such push always fits.
    static constexpr size_t kMaxQueuedBytes = 32u * 1024 * 1024;

    // An empty channel: no pipe, handler or observer, empty key and name.
    static std::shared_ptr<IPCAsync> Create();
    ~IPCAsync() override;
    IPCAsync(const IPCAsync&) = delete;
    IPCAsync& operator=(const IPCAsync&) = delete;

    // Filling the channel: before StartThreads only.
    void SetPipe(std::unique_ptr<platform::MsgSocket> pipe);
    void SetHandler(IPCMessageHandler* handler);
    // Not owned; null for client channels. Must stay valid until the channel has been released.
    void SetObserver(IKeyChangeObserver* observer);
    // Starts the dispatch, read, write and monitor threads, in this order; queued frames are sent first.
    // False when a thread could not be started: then nothing of the channel runs any more, and nothing is
    // reported.
    bool StartThreads();

    // On an accepted channel: the name from the last name frame received. On a client channel: its own name.
    std::string GetName() const;
    // The name that SendName announces.
    void SetName(const std::string& name);
    // The pipe error with which the read or write thread ended first; 0 until then.
    uint32_t GetLastError() const { return mLastError.load(); }

    void OnData(const uint8_t* data, uint32_t length) override;
    void Send(const void* data, uint32_t length) override;
    void ClosePipe() override;
    void SetKey(const std::string& key) override;
    std::string GetKey() override;
    void OnConnected() override {}
    void SendName() override;
    void Release(bool notify) override;
    void Destroy(bool notify) override;
    void StopThreads() override;
    void SendFrame(const void* data, uint32_t length, uint8_t type) override;

  protected:
    IPCAsync() = default;
    // Joins each remaining thread, detaching instead the one this runs on. For destructors.
    void JoinOrDetachAll();

  private:
    enum class ReleaseState { kRunning, kReleasing, kReleased };

    // Thread entries; each requires a channel.
    static void ReadThread(IPCAsync* pAsync);
    static void WriteThread(IPCAsync* pAsync);
    static void MonitorThread(IPCAsync* pAsync);
    static void DispatchThread(IPCAsync* pAsync);
    // Hands the message to the dispatch thread and waits until it has been handled.
    void Dispatch(const std::vector<uint8_t>& message);
    // Sends one frame, in pieces when it is longer than the pipe carries; 0, kErrNotSent or a pipe error.
    uint32_t WriteFrame(std::string frame);
    void ThreadEnded(bool* endedFlag, uint32_t error);
    void JoinThreads();

    std::unique_ptr<platform::MsgSocket> mPipe;  // set before StartThreads, freed with the channel
    IPCMessageHandler* mHandler = nullptr;       // set before StartThreads

    mutable std::mutex mMutex;
    std::condition_variable mWriteCv;         // wakes the write thread
    std::condition_variable mMonitorCv;       // wakes the monitor thread
    IKeyChangeObserver* mObserver = nullptr;  // GUARDED_BY(mMutex)
    std::string mKey;                         // GUARDED_BY(mMutex)
    std::string mName;                        // GUARDED_BY(mMutex)
    std::deque<std::string> mQueue;           // GUARDED_BY(mMutex)
    size_t mQueuedBytes = 0;                  // GUARDED_BY(mMutex): bytes of the frames in mQueue
    bool mOverflowed = false;                 // GUARDED_BY(mMutex): ended for passing kMaxQueuedBytes
    bool mStopSending = false;                // GUARDED_BY(mMutex)
    bool mStopEvent = false;                  // GUARDED_BY(mMutex)
    bool mReadEnded = false;                  // GUARDED_BY(mMutex)
    bool mWriteEnded = false;                 // GUARDED_BY(mMutex)
    std::atomic<bool> mStopReading{false};

    // The read thread's hand-off to the dispatch thread.
    std::mutex mDispatchMutex;
    std::condition_variable mDispatchCv;
    const std::vector<uint8_t>* mDispatchMessage = nullptr;  // GUARDED_BY(mDispatchMutex): null when handled
    bool mDispatchEnd = false;  // GUARDED_BY(mDispatchMutex): the read thread ended
    std::atomic<uint32_t> mLastError{0};

    std::mutex mJoinMutex;        // held only while starting or joining the threads
    std::thread mDispatchThread;  // GUARDED_BY(mJoinMutex)
    std::thread mReadThread;      // GUARDED_BY(mJoinMutex)
    std::thread mWriteThread;     // GUARDED_BY(mJoinMutex)
    std::thread mMonitorThread;   // GUARDED_BY(mJoinMutex)

    std::mutex mReleaseMutex;
    std::condition_variable mReleaseCv;
    ReleaseState mReleaseState = ReleaseState::kRunning;  // GUARDED_BY(mReleaseMutex)
};
