#include "Sources/IPCAsync.h"

#include <cassert>
#include <cstddef>
#include <future>
#include <system_error>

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
    for (std::thread* t : {&mReadThread, &mWriteThread, &mMonitorThread}) {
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
    {
        std::lock_guard<std::mutex> lock(mJoinMutex);
        try {
            mReadThread = std::thread([self] { ReadThread(self.get()); });
            mWriteThread = std::thread([self] { WriteThread(self.get()); });
            mMonitorThread = std::thread([self] { MonitorThread(self.get()); });
        } catch (const std::system_error&) {
            started = false;
        }
    }
    if (!started) {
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
            frame.append(static_cast<const char*>(data), length);
        }
    }
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopSending) {
        return;
    }
    mQueue.push_back(std::move(frame));
    mWriteCv.notify_one();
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
    pAsync->ThreadEnded(&pAsync->mReadEnded, error);
}

void IPCAsync::Dispatch(const std::vector<uint8_t>& message) {
    auto handle = [this, &message] { ParseFrame(this, message.data(), message.size()); };
    std::future<void> task;
    try {
        task = std::async(std::launch::async, [this, &handle] {
            EnterRole(this, ThreadRole::kDispatch);
            handle();
        });
    } catch (const std::system_error&) {
        // No thread for the task: handle the message here rather than lose it.
        try {
            handle();
        } catch (...) {
        }
        return;
    }
    try {
        task.get();
    } catch (...) {
        // A failing handler ends its own task only.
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
        }
        error = pAsync->mPipe ? pAsync->mPipe->Send(frame.data(), frame.size()) : platform::kErrInvalidHandle;
        if (error != 0 && error != platform::kErrNotSent) {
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

void IPCAsync::MonitorThread(IPCAsync* pAsync) {
    assert(NULL != pAsync);
    EnterRole(pAsync, ThreadRole::kMonitor);
    bool ownStop = false;
    {
        std::unique_lock<std::mutex> lock(pAsync->mMutex);
        pAsync->mMonitorCv.wait(
            lock, [pAsync] { return pAsync->mReadEnded || pAsync->mWriteEnded || pAsync->mStopEvent; });
        // The channel's own close or stop is never a failure, even when the peer went at the same moment.
        ownStop = pAsync->mStopEvent || (pAsync->mPipe && pAsync->mPipe->IsShutdown());
    }
    const uint32_t error = pAsync->mLastError.load();
    if (!ownStop && IsReportedError(error) && pAsync->mHandler != nullptr) {
        pAsync->mHandler->OnFailed(pAsync, error);
    }
}
