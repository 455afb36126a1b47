#include "Sources/IPCServer.h"

#include <cassert>
#include <chrono>
#include <system_error>

#include "Sources/IPCOutput.h"
#include "platform/peer_policy.h"

namespace {

// Pause before accepting again after a transient failure (descriptor or memory shortage).
constexpr int kAcceptRetryPauseMs = 100;

}  // namespace

void IPCServerHandler::OnFailed(IIPC* channel, uint32_t error) {
    IPCPrint("<OnFailed erroCode: %d>\n", static_cast<int>(error));
    if (auto* async = dynamic_cast<IPCAsync*>(channel)) {
        async->Release(true);
    }
}

IPCServer::IPCServer(IPCServerHandler* handler, const std::wstring& pipeName)
    : mPipeName(pipeName),
      mPrintableName(PrintablePipeName(pipeName)),
      mHandler(handler),
      mSessions(platform::DefaultSessions()) {}

std::unique_ptr<IPCServer> IPCServer::Create(IPCServerHandler* handler, const std::wstring& pipeName) {
    std::unique_ptr<IPCServer> server(new IPCServer(handler, pipeName));
    IPCServer* raw = server.get();
    try {
        server->mListenThread = std::thread([raw] { ListenThread(raw); });
    } catch (const std::system_error&) {
        IPCPrint("CreateNamedPipe  failed!\n");  // no listener: the pipe never comes up
    }
    return server;
}

IPCServer::~IPCServer() {
    mStopping = true;
    {
        std::lock_guard<std::mutex> lock(mStopMutex);
        mStopEvent = true;
        if (mListener) {
            mListener->Shutdown();
        }
    }
    mStopCv.notify_all();
    if (mListenThread.joinable()) {
        mListenThread.join();
    }
    ChannelRegistry<IPCAsync>::Taken channels;
    {
        std::lock_guard<std::mutex> lock(mLock);
        channels = mChannels.TakeAll();
        mKeyMap.clear();
    }
    ChannelRegistry<IPCAsync>::ReleaseAll(channels, false);
}

void IPCServer::Broadcast(const void* data, uint32_t length, const std::string& target) {
    std::lock_guard<std::mutex> lock(mLock);
    for (const auto& channel : mChannels.Listed()) {
        if (!channel) {
            continue;
        }
        if (!target.empty()) {
            const std::string name = channel->GetName();
            if (!name.empty() && name != target) {
                continue;
            }
        }
        channel->Send(data, length);
    }
}

void IPCServer::OnKeyChanged(IIPC* pIPC) {
    IPCPrint("OnKeyChanged enter\n");
    {
        std::lock_guard<std::mutex> lock(mLock);
        IPCPrint("OnKeyChanged get locker\n");
        assert(NULL != pIPC);
        mKeyMap[pIPC->GetKey()] = pIPC->weak_from_this();
        IPCPrint("OnKeyChanged leave\n");
    }
}

void IPCServer::OnClosed(IIPC* channel) {
    if (mStopping.load()) {
        return;
    }
    std::shared_ptr<IPCAsync> removed;
    std::lock_guard<std::mutex> lock(mLock);
    auto key = mKeyMap.find(channel->GetKey());
    if (key != mKeyMap.end()) {
        mKeyMap.erase(key);
    }
    removed = mChannels.Remove(channel);
}

void IPCServer::ListenThread(IPCServer* pServer) {
    assert(NULL != pServer);
    pServer->AcceptLoop();
}

bool IPCServer::PauseUnlessStopped() {
    std::unique_lock<std::mutex> lock(mStopMutex);
    return mStopCv.wait_for(lock, std::chrono::milliseconds(kAcceptRetryPauseMs),
                            [this] { return mStopEvent; });
}

void IPCServer::AcceptLoop() {
    std::unique_ptr<platform::MsgListener> made =
        platform::MsgListener::Listen(platform::PipePathFromName(mPipeName));
    if (!made) {
        IPCPrint("CreateNamedPipe  failed!\n");
        return;
    }
    platform::MsgListener* listener = made.get();
    {
        std::lock_guard<std::mutex> lock(mStopMutex);
        if (mStopEvent) {
            return;
        }
        mListener = std::move(made);
    }
    int accepted = 0;
    bool announced = false;
    for (;;) {
        if (!announced) {
            IPCPrint("server pipe start:%d\nCreateNamedPipe:%s  Success!\n", accepted,
                     mPrintableName.c_str());
            announced = true;
        }
        std::unique_ptr<platform::MsgSocket> socket;
        const platform::MsgListener::AcceptResult result = listener->Accept(socket);
        if (result == platform::MsgListener::AcceptResult::kRetry) {
            if (PauseUnlessStopped()) {
                break;
            }
            continue;
        }
        if (result != platform::MsgListener::AcceptResult::kAccepted) {
            break;
        }
        const std::optional<platform::PeerCred> peer = socket->Peer();
        if (!peer || !platform::AdmitPushPipePeer(*peer, *mSessions)) {
            continue;  // closed at once: the peer reads end of file, the handler hears nothing
        }
        std::shared_ptr<IPCAsync> channel = IPCAsync::Create();
        channel->SetPipe(std::move(socket));
        channel->SetHandler(mHandler);
        channel->SetObserver(this);
        {
            std::lock_guard<std::mutex> lock(mLock);
            mChannels.Add(channel);
        }
        if (!channel->StartThreads()) {
            std::shared_ptr<IPCAsync> removed;
            std::lock_guard<std::mutex> lock(mLock);
            removed = mChannels.Remove(channel.get());
            continue;
        }
        if (mHandler != nullptr) {
            mHandler->OnConnected(channel.get());
        }
        ++accepted;
        announced = false;
    }
    std::lock_guard<std::mutex> lock(mStopMutex);
    mListener.reset();
}
