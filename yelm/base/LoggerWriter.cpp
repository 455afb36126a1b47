#include "yelm/base/LoggerWriter.h"

#if defined(_WIN32)
#include <io.h>

#include <climits>
#else
#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <vector>

namespace yelm {
namespace {

// Writes every byte of the pieces, as few calls as the kernel allows; gives up on a descriptor that fails.
#if defined(_WIN32)
// The C runtime has no gather write: one call a piece.
void writeAll(int fd, const std::deque<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        size_t done = 0;
        while (done < piece.size()) {
            const size_t chunk = std::min<size_t>(piece.size() - done, INT_MAX);
            const int n = ::_write(fd, piece.data() + done, static_cast<unsigned int>(chunk));
            if (n <= 0) {
                return;  // nobody reads the sink any more: the lines are lost, as a console's would be
            }
            done += static_cast<size_t>(n);
        }
    }
}
#else
void writeAll(int fd, const std::deque<std::string>& pieces) {
    std::vector<iovec> parts;
    parts.reserve(std::min<size_t>(pieces.size(), IOV_MAX));
    size_t next = 0;
    while (next < pieces.size()) {
        parts.clear();
        for (size_t i = next; i < pieces.size() && parts.size() < IOV_MAX; ++i) {
            parts.push_back({const_cast<char*>(pieces[i].data()), pieces[i].size()});
        }
        next += parts.size();
        size_t first = 0;
        while (first < parts.size()) {
            const ssize_t n = ::writev(fd, parts.data() + first, static_cast<int>(parts.size() - first));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;  // nobody reads the sink any more: the lines are lost, as a console's would be
            }
            size_t done = static_cast<size_t>(n);
            while (first < parts.size() && done >= parts[first].iov_len) {
                done -= parts[first].iov_len;
                ++first;
            }
            if (done > 0) {
                parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
                parts[first].iov_len -= done;
            }
        }
    }
}
#endif

}  // namespace

LoggerWriter::LoggerWriter(int fd) : mFd(fd), mThread([this] { run(); }) {}

LoggerWriter::~LoggerWriter() {
    stop();
}

void LoggerWriter::write(std::string text) {
    if (mFd < 0 || text.empty()) {
        return;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    if (mStopped) {
        lock.unlock();
        std::lock_guard<std::mutex> direct(mDirectMutex);
        std::deque<std::string> one;
        one.push_back(std::move(text));
        writeAll(mFd, one);
        return;
    }
    // A piece larger than the bound waits for an empty queue and then goes alone.
    mDone.wait(lock, [&] { return mStopped || mQueuedBytes == 0 || mQueuedBytes + text.size() <= kMaxQueuedBytes; });
    if (mStopped) {
        lock.unlock();
        write(std::move(text));
        return;
    }
    mQueuedBytes += text.size();
    mQueue.push_back(std::move(text));
    ++mQueued;
    // A lingering writer comes back by itself: only an idle one, or a full batch, costs the caller a wake-up.
    const bool wake = mIdle || mQueuedBytes >= kWakeBytes;
    lock.unlock();
    if (wake) {
        mWork.notify_one();
    }
}

void LoggerWriter::flush() {
    std::unique_lock<std::mutex> lock(mMutex);
    const uint64_t target = mQueued;
    ++mFlushes;
    mWork.notify_one();
    mDone.wait(lock, [&] { return mStopped || mWritten >= target; });
    --mFlushes;
}

void LoggerWriter::stop() {
    std::lock_guard<std::mutex> join(mJoinMutex);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mStopped) {
            return;
        }
        mStopping = true;
    }
    mWork.notify_one();
    if (mThread.joinable()) {
        mThread.join();
    }
}

void LoggerWriter::run() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        if (mQueue.empty()) {
            if (mStopping) {
                // Everything is written; from here on callers write for themselves.
                mStopped = true;
                mDone.notify_all();
                return;
            }
            mIdle = true;
            mWork.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            mIdle = false;
            continue;
        }
        std::deque<std::string> batch;
        batch.swap(mQueue);
        lock.unlock();
        writeOut(batch);
        lock.lock();
        for (const std::string& piece : batch) {
            mQueuedBytes -= piece.size();
        }
        mWritten += batch.size();
        mDone.notify_all();
        // Lines that follow soon are taken together, and their callers need not wake this thread.
        mWork.wait_for(lock, kLinger, [this] { return mStopping || mFlushes > 0 || mQueuedBytes >= kWakeBytes; });
    }
}

void LoggerWriter::writeOut(std::deque<std::string>& batch) {
    std::lock_guard<std::mutex> direct(mDirectMutex);
    writeAll(mFd, batch);
}

namespace {

// Never destroyed: threads may log while the process exits. Only its thread ends, at static destruction.
template <int Fd>
LoggerWriter& standardStreamWriter() {
    static LoggerWriter* writer = new LoggerWriter(Fd);
    static struct StopAtExit {
        ~StopAtExit() { writer->stop(); }
    } stopAtExit;
    return *writer;
}

}  // namespace

LoggerWriter& standardOutputWriter() {
    return standardStreamWriter<STDOUT_FILENO>();
}

LoggerWriter& standardErrorWriter() {
    return standardStreamWriter<STDERR_FILENO>();
}

}  // namespace yelm
