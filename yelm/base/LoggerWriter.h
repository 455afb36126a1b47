// The writer behind a log sink: callers queue finished lines and return; one thread of the writer's own
// writes them to its descriptor, in queue order, many lines per system call. So a thread that logs (the
// instruction thread on the push path among them) never waits for a file, a terminal or a pipe. After each
// batch the writer lingers a moment and takes what came meanwhile by itself, so a caller pays a wake-up only
// for the first line after a quiet spell (or for a large backlog): a line reaches its sink within kLinger.
//
// Bounds: at most kMaxQueuedBytes wait at any time. A caller that finds the queue full waits for room (the
// sink is slower than the lines come, and dropping them would lose the log without a trace).
//
// Lifetime: the thread starts with the object and `stop` (or the destructor) writes what is queued, then joins
// it. Lines that come after `stop` are written at once on the calling thread, so none is lost at shutdown.
//
// Thread safety: every operation may be called from any thread but the writer's own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace yelm {

class LoggerWriter {
  public:
    static constexpr size_t kMaxQueuedBytes = 8 * 1024 * 1024;
    // Queued bytes that wake a lingering writer at once.
    static constexpr size_t kWakeBytes = 256 * 1024;
    static constexpr std::chrono::milliseconds kLinger{20};

    // Writes to fd, which it neither owns nor closes; fd < 0 drops every line.
    explicit LoggerWriter(int fd);
    ~LoggerWriter();
    LoggerWriter(const LoggerWriter&) = delete;
    LoggerWriter& operator=(const LoggerWriter&) = delete;

    // Queues text (whole lines, each with its line end) as one piece: it is never interleaved with another.
    void write(std::string text);
    // Returns once everything queued before the call has been written (or failed to be).
    void flush();
    // Writes what is queued and joins the thread. Idempotent.
    void stop();

  private:
    void run();
    void writeOut(std::deque<std::string>& batch);

    const int mFd;
    std::mutex mMutex;
    std::condition_variable mWork;  // the writer waits for lines or for stop
    std::condition_variable mDone;  // callers wait for room or for their lines to be written
    std::deque<std::string> mQueue;  // GUARDED_BY(mMutex)
    size_t mQueuedBytes = 0;         // GUARDED_BY(mMutex)
    uint64_t mQueued = 0;            // pieces queued so far; GUARDED_BY(mMutex)
    uint64_t mWritten = 0;           // pieces written so far; GUARDED_BY(mMutex)
    bool mStopping = false;          // GUARDED_BY(mMutex)
    bool mIdle = false;              // the writer waits without a time-out; GUARDED_BY(mMutex)
    int mFlushes = 0;                // callers in flush; GUARDED_BY(mMutex)
    bool mStopped = false;           // the thread has written its last line; GUARDED_BY(mMutex)
    std::mutex mDirectMutex;         // serialises the writes after stop
    std::mutex mJoinMutex;
    std::thread mThread;
};

// The process's standard output as a log sink: the engine logger's lines when no sink is installed, and the
// push host's console lines, in one order. Its thread is stopped and joined when the process exits (static
// destruction); the object itself stays, so a thread that still logs then writes directly.
LoggerWriter& standardOutputWriter();
// Standard error likewise: the push host's debugger lines.
LoggerWriter& standardErrorWriter();

}  // namespace yelm
