#include "Sources/IPCAsync.h"

#include <cassert>
#include <cstddef>
#include <system_error>

#include "Sources/IPCOutput.h"
#include "Sources/PipeFrame.h"

namespace {

// Which of a channel's threads the current thread is, so that a stop never waits for the thread it runs on
// (or, on a dispatch task, for the read thread that awaits it).
enum class ThreadRole { kNone, kRead, kWrite, kMonitor, kDispatch };
thread_local const IPCAsync* tChannel = nullptr;
thread_local ThreadRole tRole = ThreadRole::kNone;

void EnterRole(const IPCAsync* channel, ThreadRole role) {
    tChannel = channel;
    tRole = role;
}

ThreadRole RoleFor(const IPCAsync* channel) {
    return tChannel == channel ? tRole : ThreadRole::kNone;
}

bool IsReportedError(uint32_t error) {
    return error == platform::kErrBrokenPipe || error == platform::kErrNoData ||
           error == platform::kErrPipeNotConnected;
}

// Handles one received message.
void ParseFrame(IPCAsync* channel, const uint8_t* data, size_t length) {
    PipeFrameView frame = DecodeFrame(data, length);
    switch (frame.kind) {
        case PipeFrameView::Kind::kIgnored:
            return;
        case PipeFrameView::Kind::kName:
            channel->SetName(frame.name);
            return;
        case PipeFrameView::Kind::kData:
            channel->OnData(frame.payload, static_cast<uint32_t>(frame.payloadLength));
            return;
    }
}

}  // namespace

std::shared_ptr<IPCAsync> IPCAsync::Create() {
    return std::shared_ptr<IPCAsync>(new IPCAsync());
}

IPCAsync::~IPCAsync() {
    JoinOrDetachAll();
}

void IPCAsync::JoinOrDetachAll() {
    // Only threads that have let go of the channel remain, so these joins end at once.
    for (std::thread* t : {&mDispatchThread, &mReadThread, &mWriteThread, &mMonitorThread}) {
        if (!t->joinable()) {
            continue;
        }
        if (t->get_id() == std::this_thread::get_id()) {
            t->detach();
        } else {
            t->join();
        }
    }
}

void IPCAsync::SetPipe(std::unique_ptr<platform::MsgSocket> pipe) {
    mPipe = std::move(pipe);
}

void IPCAsync::SetHandler(IPCMessageHandler* handler) {
    mHandler = handler;
}

void IPCAsync::SetObserver(IKeyChangeObserver* observer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mObserver = observer;
}

bool IPCAsync::StartThreads() {
    std::shared_ptr<IPCAsync> self = std::static_pointer_cast<IPCAsync>(shared_from_this());
    bool started = true;
    bool readStarted = false;
    {
        std::lock_guard<std::mutex> lock(mJoinMutex);
        try {
            mDispatchThread = std::thread([self] { DispatchThread(self.get()); });
            mReadThread = std::thread([self] { ReadThread(self.get()); });
            readStarted = true;
            mWriteThread = std::thread([self] { WriteThread(self.get()); });
            mMonitorThread = std::thread([self] { MonitorThread(self.get()); });
        } catch (const std::system_error&) {
            started = false;
        }
    }
    if (!started) {
        if (!readStarted) {
            // No read thread will end the dispatch thread.
            {
                std::lock_guard<std::mutex> lock(mDispatchMutex);
                mDispatchEnd = true;
            }
            mDispatchCv.notify_all();
        }
        ClosePipe();
        StopThreads();
    }
    return started;
}

std::string IPCAsync::GetName() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mName;
}

void IPCAsync::SetName(const std::string& name) {
    std::lock_guard<std::mutex> lock(mMutex);
    mName = name;
}

void IPCAsync::OnData(const uint8_t* data, uint32_t length) {
    if (mHandler != nullptr) {
        mHandler->OnMessage(this, data, length);
    }
}

void IPCAsync::Send(const void* data, uint32_t length) {
    SendFrame(data, length, kPipeFrameData);
}

void IPCAsync::SendName() {
    SendFrame(nullptr, 0, kPipeFrameName);
}

void IPCAsync::SendFrame(const void* data, uint32_t length, uint8_t type) {
    std::string frame;
    if (type == kPipeFrameName) {
        frame = BuildFrame(type, GetName());
    } else {
        frame = BuildFrame(type, std::string());
        if (data != nullptr && length > 0) {
            frame.reserve(frame.size() + length);
            frame.append(static_cast<const char*>(data), length);
        }
    }
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mStopSending) {
            return;
        }
        if (frame.size() <= kMaxQueuedBytes - mQueuedBytes) {
            mQueuedBytes += frame.size();
            mQueue.push_back(std::move(frame));
            // Woken after the unlock, the write thread does not wake only to wait for this mutex.
            lock.unlock();
            mWriteCv.notify_one();
            return;
        }
        // The peer does not read what it is sent: end the channel as failed, and let go of its frames.
        mOverflowed = true;
        mStopSending = true;
        mQueue.clear();
        mQueuedBytes = 0;
        // Before the write thread can see the stop and end: the monitor reads it after that end.
        uint32_t none = 0;
        mLastError.compare_exchange_strong(none, platform::kErrBrokenPipe);
    }
    IPCPrint("pipe channel: over %zu bytes waiting to be sent, ended\n", kMaxQueuedBytes);
    mWriteCv.notify_all();
    // Wakes a write blocked on the full pipe; the monitor reports the failure.
    ClosePipe();
}

void IPCAsync::ClosePipe() {
    if (mPipe) {
        mPipe->Shutdown();
    }
}

void IPCAsync::SetKey(const std::string& key) {
    IKeyChangeObserver* observer = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (key == mKey) {
            return;
        }
        mKey = key;
        observer = mObserver;
    }
    if (observer != nullptr) {
        observer->OnKeyChanged(this);
    }
}

std::string IPCAsync::GetKey() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKey;
}

void IPCAsync::Release(bool notify) {
    std::unique_lock<std::mutex> lock(mReleaseMutex);
    if (mReleaseState == ReleaseState::kRunning) {
        mReleaseState = ReleaseState::kReleasing;
        lock.unlock();
        ClosePipe();
        StopThreads();
        Destroy(notify);
        lock.lock();
        mReleaseState = ReleaseState::kReleased;
        lock.unlock();
        mReleaseCv.notify_all();
        return;
    }
    if (RoleFor(this) != ThreadRole::kNone) {
        return;  // the first release is joining this very thread
    }
    mReleaseCv.wait(lock, [this] { return mReleaseState == ReleaseState::kReleased; });
    lock.unlock();
    JoinThreads();
}

void IPCAsync::Destroy(bool notify) {
    IKeyChangeObserver* observer = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        observer = mObserver;
        mObserver = nullptr;
    }
    if (notify && observer != nullptr) {
        observer->OnClosed(this);
    }
}

void IPCAsync::StopThreads() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopEvent = true;
        mStopSending = true;
    }
    mStopReading = true;
    ClosePipe();  // wakes a read or write blocked in the socket
    mWriteCv.notify_all();
    mMonitorCv.notify_all();
    JoinThreads();
}

void IPCAsync::JoinThreads() {
    const ThreadRole self = RoleFor(this);
    std::vector<std::thread> joinable;
    {
        std::lock_guard<std::mutex> lock(mJoinMutex);
        if (self != ThreadRole::kRead && self != ThreadRole::kDispatch && mReadThread.joinable()) {
            joinable.push_back(std::move(mReadThread));
        }
        // The dispatch thread ends after the read thread, which a dispatch-thread caller cannot wait for.
        if (self != ThreadRole::kRead && self != ThreadRole::kDispatch && mDispatchThread.joinable()) {
            joinable.push_back(std::move(mDispatchThread));
        }
        if (self != ThreadRole::kWrite && mWriteThread.joinable()) {
            joinable.push_back(std::move(mWriteThread));
        }
        if (self != ThreadRole::kMonitor && mMonitorThread.joinable()) {
            joinable.push_back(std::move(mMonitorThread));
        }
    }
    for (std::thread& t : joinable) {
        t.join();
    }
}

void IPCAsync::ThreadEnded(bool* endedFlag, uint32_t error) {
    if (error != 0 && error != platform::kErrInvalidHandle) {
        uint32_t none = 0;
        mLastError.compare_exchange_strong(none, error);
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        *endedFlag = true;
    }
    mMonitorCv.notify_all();
}

void IPCAsync::ReadThread(IPCAsync* pAsync) {
    assert(NULL != pAsync);
    EnterRole(pAsync, ThreadRole::kRead);
    std::vector<uint8_t> message;
    message.reserve(platform::kPipeReadBytes);
    uint32_t error = platform::kErrInvalidHandle;
    while (!pAsync->mStopReading.load()) {
        error = pAsync->mPipe ? pAsync->mPipe->Recv(message) : platform::kErrInvalidHandle;
        if (error != 0) {
            break;
        }
        pAsync->Dispatch(message);
        error = 0;
    }
    {
        std::lock_guard<std::mutex> lock(pAsync->mDispatchMutex);
        pAsync->mDispatchEnd = true;
    }
    pAsync->mDispatchCv.notify_all();
    pAsync->ThreadEnded(&pAsync->mReadEnded, error);
}

void IPCAsync::Dispatch(const std::vector<uint8_t>& message) {
    std::unique_lock<std::mutex> lock(mDispatchMutex);
    mDispatchMessage = &message;
    mDispatchCv.notify_all();
    // The message is the read thread's buffer: the next read waits until it has been handled.
    mDispatchCv.wait(lock, [this] { return mDispatchMessage == nullptr; });
}

void IPCAsync::DispatchThread(IPCAsync* pAsync) {
    assert(NULL != pAsync);
    EnterRole(pAsync, ThreadRole::kDispatch);
    std::unique_lock<std::mutex> lock(pAsync->mDispatchMutex);
    for (;;) {
        pAsync->mDispatchCv.wait(
            lock, [pAsync] { return pAsync->mDispatchMessage != nullptr || pAsync->mDispatchEnd; });
        if (pAsync->mDispatchMessage == nullptr) {
            return;  // the read thread has ended
        }
        const std::vector<uint8_t>* message = pAsync->mDispatchMessage;
        lock.unlock();
        try {
            ParseFrame(pAsync, message->data(), message->size());
        } catch (...) {
            // A failing handler ends the handling of its own message only.
        }
        lock.lock();
        pAsync->mDispatchMessage = nullptr;
        pAsync->mDispatchCv.notify_all();
    }
}

void IPCAsync::WriteThread(IPCAsync* pAsync) {
    assert(NULL != pAsync);
    EnterRole(pAsync, ThreadRole::kWrite);
    uint32_t error = 0;
    bool stopRequested = false;
    for (;;) {
        std::string frame;
        {
            std::unique_lock<std::mutex> lock(pAsync->mMutex);
            pAsync->mWriteCv.wait(lock, [pAsync] { return pAsync->mStopSending || !pAsync->mQueue.empty(); });
            if (pAsync->mStopSending) {
                stopRequested = true;
                break;
            }
            frame = std::move(pAsync->mQueue.front());
            pAsync->mQueue.pop_front();
            pAsync->mQueuedBytes -= frame.size();
        }
        const size_t length = frame.size();
        error = pAsync->WriteFrame(std::move(frame));
        if (error == platform::kErrNotSent) {
            IPCPrint("pipe channel: a frame of %zu bytes could not be sent, dropped\n", length);
        } else if (error != 0) {
            break;  // the frame is lost with the pipe
        }
        error = 0;  // sent, or this one frame could not be: drop it and go on
    }
    if (!stopRequested) {
        std::lock_guard<std::mutex> lock(pAsync->mMutex);
        pAsync->mStopSending = true;  // later frames are dropped at once
    }
    pAsync->ThreadEnded(&pAsync->mWriteEnded, error);
}

uint32_t IPCAsync::WriteFrame(std::string frame) {
    if (!mPipe) {
        return platform::kErrInvalidHandle;
    }
    const size_t maxMessage = mPipe->MaxMessageBytes();
    if (frame.size() <= maxMessage) {
        return mPipe->Send(frame.data(), frame.size());
    }
    const std::vector<std::string> pieces = SplitFrame(std::move(frame), maxMessage);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const uint32_t error = mPipe->Send(pieces[i].data(), pieces[i].size());
        if (error == platform::kErrNotSent && i > 0) {
            // End the pieces sent so far, so the peer does not join the next frame to them.
            const std::string last = BuildFrame(kPipeFrameData, std::string());
            mPipe->Send(last.data(), last.size());
        }
        if (error != 0) {
            return error;
        }
    }
    return 0;
}

void IPCAsync::MonitorThread(IPCAsync* pAsync) {
    assert(NULL != pAsync);
    EnterRole(pAsync, ThreadRole::kMonitor);
    bool ownStop = false;
    {
        std::unique_lock<std::mutex> lock(pAsync->mMutex);
        pAsync->mMonitorCv.wait(
            lock, [pAsync] { return pAsync->mReadEnded || pAsync->mWriteEnded || pAsync->mStopEvent; });
        // The channel's own close or stop is never a failure, even when the peer went at the same moment;
        // a channel ended for its full queue is one.
        ownStop =
            pAsync->mStopEvent || (!pAsync->mOverflowed && pAsync->mPipe && pAsync->mPipe->IsShutdown());
    }
    const uint32_t error = pAsync->mLastError.load();
    if (!ownStop && IsReportedError(error) && pAsync->mHandler != nullptr) {
        pAsync->mHandler->OnFailed(pAsync, error);
    }
}
