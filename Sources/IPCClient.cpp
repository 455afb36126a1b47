#include "Sources/IPCClient.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "Sources/IPCOutput.h"
#include "platform/msg_pipe.h"
#include "platform/peer_policy.h"

namespace {

// Pause between two connect attempts.
constexpr int kConnectRetryPauseMs = 1000;

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// IPCClient

std::shared_ptr<IPCClient> IPCClient::Create(const std::wstring& pipeName) {
    return std::shared_ptr<IPCClient>(new IPCClient(pipeName));
}

IPCClient::~IPCClient() {
    // The handler goes only after every thread that could call it.
    JoinOrDetachAll();
    mOwnedHandler.reset();
}

void IPCClient::SetOwnedHandler(std::unique_ptr<IPCMessageHandler> handler) {
    mOwnedHandler = std::move(handler);
    SetHandler(mOwnedHandler.get());
}

void IPCClient::OnConnected() {
    if (mOwnedHandler) {
        mOwnedHandler->OnConnected(this);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// PipeRecvHander

void PipeRecvHander::OnMessage(IIPC* channel, const uint8_t* data, uint32_t length) {
    if (auto handler = mHandler.lock()) {
        handler->OnMessage(channel, data, length);
    }
}

void PipeRecvHander::OnConnected(IIPC* channel) {
    if (auto handler = mHandler.lock()) {
        handler->OnConnected(channel);
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mConnectedDone = true;
    }
    mCv.notify_all();
}

void PipeRecvHander::OnFailed(IIPC* channel, uint32_t error) {
    {
        // The connect thread reports the connection after the channel's threads have started.
        std::unique_lock<std::mutex> lock(mMutex);
        mCv.wait(lock, [this] { return mConnectedDone; });
    }
    if (auto handler = mHandler.lock()) {
        handler->mLastError = error;
        if (ClientPipeConnector* connector = handler->mConnector.load()) {
            connector->ClearChannel(channel);
        }
        handler->OnDisconnected(channel);
    }
    channel->Release(true);
}

// ---------------------------------------------------------------------------------------------------------------
// ClientPipeConnector

ClientPipeConnector::ClientPipeConnector(const std::wstring& pipeName,
                                         std::shared_ptr<ClientPipeHandler> handler, std::string clientName)
    : mHandler(std::move(handler)),
      mPipeName(pipeName),
      mPrintableName(PrintablePipeName(pipeName)),
      mClientName(std::move(clientName)) {
    if (mHandler) {
        mHandler->mConnector = this;
    }
}

ClientPipeConnector::~ClientPipeConnector() {
    std::list<ConnectThreadSlot> threads;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
        threads.swap(mThreads);
    }
    mStopCv.notify_all();
    for (ConnectThreadSlot& slot : threads) {
        if (slot.thread.get_id() == std::this_thread::get_id()) {
            slot.thread.detach();
        } else if (slot.thread.joinable()) {
            slot.thread.join();
        }
    }
    ChannelRegistry<IPCClient>::Taken channels;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        channels = mChannels.TakeAll();
    }
    ChannelRegistry<IPCClient>::ReleaseAll(channels, true);
    if (mHandler) {
        mHandler->mConnector = nullptr;
    }
}

bool ClientPipeConnector::StartConnectThread() {
    std::list<ConnectThreadSlot> finished;
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mStop || mConnecting) {
            return false;
        }
        // Threads that have connected and returned are joined here, outside the lock.
        for (auto it = mThreads.begin(); it != mThreads.end();) {
            auto next = std::next(it);
            if (it->done->load()) {
                finished.splice(finished.end(), mThreads, it);
            }
            it = next;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        try {
            std::thread thread([this, done] { ConnectThread(done); });
            mThreads.push_back(ConnectThreadSlot{std::move(thread), done});
            mConnecting = true;
            started = true;
        } catch (const std::system_error&) {
        }
    }
    for (ConnectThreadSlot& slot : finished) {
        slot.thread.join();
    }
    return started;
}

std::shared_ptr<IIPC> ClientPipeConnector::GetChannel() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mChannels.Current();
}

void ClientPipeConnector::ClearChannel(const IIPC* failed) {
    std::shared_ptr<IPCClient> removed;
    std::lock_guard<std::mutex> lock(mMutex);
    removed = mChannels.Remove(failed);
}

bool ClientPipeConnector::IsConnecting() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mConnecting;
}

bool ClientPipeConnector::PauseUnlessStopped() {
    std::unique_lock<std::mutex> lock(mMutex);
    return mStopCv.wait_for(lock, std::chrono::milliseconds(kConnectRetryPauseMs), [this] { return mStop; });
}

void ClientPipeConnector::ConnectThread(const std::shared_ptr<std::atomic<bool>>& done) {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStop) {
                mConnecting = false;
                break;
            }
        }
        std::shared_ptr<IPCClient> channel = TryConnect();
        if (channel) {
            channel->OnConnected();
            break;
        }
        if (PauseUnlessStopped()) {
            std::lock_guard<std::mutex> lock(mMutex);
            mConnecting = false;
            break;
        }
    }
    done->store(true);
}

std::shared_ptr<IPCClient> ClientPipeConnector::TryConnect() {
    std::shared_ptr<IPCClient> channel = IPCClient::Create(mPipeName);
    std::unique_ptr<platform::MsgSocket> socket;
    const platform::ConnectResult result =
        platform::ConnectPipe(platform::PipePathFromName(mPipeName), platform::kPipeBusyWaitMs, socket);
    const std::optional<platform::PeerCred> server =
        result == platform::ConnectResult::kConnected ? socket->Peer() : std::nullopt;
    const bool refused = server && !platform::TrustPipeServer(*server);
    {
        std::lock_guard<std::mutex> lock(mMutex);
#ifdef _WIN32
        const std::string user = server ? server->sid : std::string();
        if (refused && mRefusedServer != user) {
            IPCPrint("pipe %s: server user %s is neither LocalSystem nor this process's user, not trusted\n",
                     mPrintableName.c_str(), user.c_str());
        }
#else
        const std::string user = server ? std::to_string(server->uid) : std::string();
        if (refused && mRefusedServer != user) {
            IPCPrint("pipe %s: server uid %u is neither root nor %u, not trusted\n", mPrintableName.c_str(),
                     static_cast<unsigned>(server->uid), static_cast<unsigned>(geteuid()));
        }
#endif
        mRefusedServer = refused ? std::optional<std::string>(user) : std::nullopt;
    }
    if (result == platform::ConnectResult::kAbsent || result == platform::ConnectResult::kBusy) {
        IPCPrint("WaitNamedPipe:%s  error\n", mPrintableName.c_str());
        return nullptr;
    }
    if (!server || refused) {
        return nullptr;  // never talk to a server that could be anybody's
    }
    channel->SetPipe(std::move(socket));
    channel->SetOwnedHandler(std::make_unique<PipeRecvHander>(mHandler));
    channel->SetName(mClientName);
    channel->SendName();  // queued before the threads start, so it is the first frame the server receives
    if (!channel->StartThreads()) {
        return nullptr;
    }
    // A failure of the new channel waits for its OnConnected, so it cannot clear the channel before this sets
    // it.
    std::shared_ptr<IPCClient> previous;
    std::lock_guard<std::mutex> lock(mMutex);
    previous = mChannels.Replace(channel);
    mConnecting = false;
    return channel;
}
