#include "tools/fake-account-service/FakeAccountService.h"

#ifdef _WIN32
#include "platform/msg_pipe.h"
#else
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fake_account {
namespace {

#ifndef _WIN32
constexpr size_t kMaxMessageBytes = 1 << 20;
constexpr int kListenBacklog = 16;

std::string ParentDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}
#endif

// Splits a message into the recorded view: frame header, name or payload, envelope case and member records.
ReceivedFrame Decode(uint64_t connection, std::string raw) {
    ReceivedFrame frame;
    frame.connection = connection;
    frame.raw = std::move(raw);
    const std::string& m = frame.raw;
    if (m.size() < 4) {
        frame.commandCase = -1;
        return frame;
    }
    const size_t nameLength =
        static_cast<uint8_t>(m[2]) | (static_cast<size_t>(static_cast<uint8_t>(m[3])) << 8);
    if (4 + nameLength > m.size()) {
        frame.commandCase = -1;
        return frame;
    }
    if (static_cast<uint8_t>(m[0]) == 1) {
        frame.isName = true;
        frame.name = m.substr(4, nameLength);
        return frame;
    }
    frame.payload = m.substr(4 + nameLength);
    std::vector<WireField> envelope;
    if (!ParseWire(frame.payload, envelope)) {
        frame.commandCase = -1;
        return frame;
    }
    for (const auto& record : envelope) {
        if (record.number >= 1 && record.number <= 27 && record.wireType == 2) {
            if (static_cast<int>(record.number) != frame.commandCase) {
                frame.fields.clear();
            }
            frame.commandCase = static_cast<int>(record.number);
            std::vector<WireField> member;
            if (!ParseWire(record.bytes, member)) {
                frame.commandCase = -1;
                frame.fields.clear();
                return frame;
            }
            frame.fields.insert(frame.fields.end(), member.begin(), member.end());
        }
    }
    return frame;
}

#ifdef _WIN32
// On Windows the service is a named-pipe server of the platform layer's kind, as the real one is.
class Channel {
  public:
    explicit Channel(std::unique_ptr<platform::MsgSocket> socket) : mSocket(std::move(socket)) {}

    bool Send(const std::string& message) { return mSocket->Send(message.data(), message.size()) == 0; }
    void Shutdown() { mSocket->Shutdown(); }
    // The next message; false at the end.
    bool Receive(std::string& out) {
        std::vector<uint8_t> bytes;
        if (mSocket->Recv(bytes) != 0) {
            return false;
        }
        out.assign(bytes.begin(), bytes.end());
        return true;
    }

  private:
    const std::unique_ptr<platform::MsgSocket> mSocket;
};

}  // namespace

struct FakeAccountService::Listener {
    explicit Listener(std::unique_ptr<platform::MsgListener> pipe) : pipe(std::move(pipe)) {}

    static std::unique_ptr<Listener> Open(const std::string& path) {
        auto pipe = platform::MsgListener::Listen(path);
        if (!pipe) {
            std::fprintf(stderr, "fake-account-service: cannot listen on %s\n", path.c_str());
            return nullptr;
        }
        return std::make_unique<Listener>(std::move(pipe));
    }
    // The next client; null once shut down or broken.
    std::unique_ptr<Channel> Accept() {
        for (;;) {
            std::unique_ptr<platform::MsgSocket> socket;
            const auto result = pipe->Accept(socket);
            if (result == platform::MsgListener::AcceptResult::kAccepted) {
                return std::make_unique<Channel>(std::move(socket));
            }
            if (result != platform::MsgListener::AcceptResult::kRetry) {
                return nullptr;
            }
        }
    }
    void Shutdown() { pipe->Shutdown(); }

    const std::unique_ptr<platform::MsgListener> pipe;
};

std::string DefaultSocketPath() {
    const std::string name(kAccountPipeName);
    return platform::PipePathFromName(L"\\\\.\\pipe\\" + std::wstring(name.begin(), name.end()));
}
#else
class Channel {
  public:
    explicit Channel(int fd) : mFd(fd) {}
    ~Channel() { ::close(mFd); }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool Send(const std::string& message) {
        return ::send(mFd, message.data(), message.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(message.size());
    }
    void Shutdown() { ::shutdown(mFd, SHUT_RDWR); }
    // The next message; false at the end.
    bool Receive(std::string& out) {
        std::string buffer(kMaxMessageBytes, '\0');
        for (;;) {
            const ssize_t n = ::recv(mFd, buffer.data(), buffer.size(), 0);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return false;
            }
            if (n == 0) {
                // A zero-length message and the end of the stream both read as 0; only the end comes with
                // a hang-up.
                pollfd p{mFd, POLLRDHUP, 0};
                if (::poll(&p, 1, 0) != 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
                    return false;
                }
            }
            out.assign(buffer.data(), static_cast<size_t>(n));
            return true;
        }
    }

  private:
    const int mFd;
};

}  // namespace

struct FakeAccountService::Listener {
    Listener(int fd, std::string path) : fd(fd), path(std::move(path)) {}
    ~Listener() {
        ::close(fd);
        ::unlink(path.c_str());
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    static std::unique_ptr<Listener> Open(const std::string& path) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (path.empty() || path.size() >= sizeof(addr.sun_path)) {
            std::fprintf(stderr, "fake-account-service: unusable socket path \"%s\"\n", path.c_str());
            return nullptr;
        }
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        const std::string dir = ParentDirectory(path);
        if (!dir.empty() && ::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "fake-account-service: cannot create %s: %s\n", dir.c_str(),
                         std::strerror(errno));
            return nullptr;
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            ::unlink(path.c_str());
        }
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            std::fprintf(stderr, "fake-account-service: socket: %s\n", std::strerror(errno));
            return nullptr;
        }
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::chmod(path.c_str(), 0666) != 0 || ::listen(fd, kListenBacklog) != 0) {
            std::fprintf(stderr, "fake-account-service: cannot listen on %s: %s\n", path.c_str(),
                         std::strerror(errno));
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<Listener>(fd, path);
    }
    // The next client; null once shut down (EINVAL) or broken.
    std::unique_ptr<Channel> Accept() {
        for (;;) {
            const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                return std::make_unique<Channel>(client);
            }
            if (errno != EINTR && errno != ECONNABORTED) {
                return nullptr;
            }
        }
    }
    void Shutdown() { ::shutdown(fd, SHUT_RDWR); }  // wakes accept

    const int fd;
    const std::string path;
};

std::string DefaultSocketPath() {
    const char* dir = std::getenv("ORVANE_PIPE_DIR");
    std::string base = dir != nullptr && *dir != 0 ? dir : "/run/orvane-push";
    return base + "/" + kAccountPipeName;
}
#endif

struct FakeAccountService::Connection {
    Connection(uint64_t id, std::unique_ptr<Channel> channel) : id(id), channel(std::move(channel)) {}

    const uint64_t id;
    // Closed only when the last reference goes, so a sender never hits a reused descriptor.
    const std::unique_ptr<Channel> channel;
    std::thread reader;
    bool finished = false;  // GUARDED_BY(FakeAccountService::mMutex)
    bool closing = false;   // GUARDED_BY(FakeAccountService::mMutex)
    std::mutex sendMutex;   // one message at a time per connection

    bool Send(const std::string& message) {
        std::lock_guard<std::mutex> lock(sendMutex);
        return channel->Send(message);
    }
};

std::string Envelope(int commandCase, const std::string& member) {
    return WireWriter().Message(static_cast<uint32_t>(commandCase), member).Bytes();
}

std::string BaseRecord(int32_t errorCode) {
    if (errorCode == 0) {
        return std::string();
    }
    return WireWriter().Message(1, WireWriter().Int32(2, errorCode).Bytes()).Bytes();
}

std::string LogonInfoReply(const LogonAnswer& answer) {
    WireWriter member;
    if (answer.errorCode != 0) {
        member.Message(1, WireWriter().Int32(2, answer.errorCode).Bytes());
    }
    member.Bool(2, answer.loggedOn);
    return Envelope(kLogonInfoResponse, member.Bytes());
}

std::string ServiceTokenReply(const ServiceTokenAnswer& answer, const std::string& requestSid) {
    WireWriter member;
    if (answer.errorCode != 0) {
        member.Message(1, WireWriter().Int32(2, answer.errorCode).Bytes());
    }
    member.String(2, answer.echoSid ? requestSid : answer.sid).String(3, answer.serviceToken);
    return Envelope(kServicTokenResponse, member.Bytes());
}

std::string AuthInfoReply(const AuthInfoAnswer& answer) {
    WireWriter member;
    if (answer.errorCode != 0) {
        member.Message(1, WireWriter().Int32(2, answer.errorCode).Bytes());
    }
    member.String(2, answer.accessToken)
        .String(3, answer.refreshToken)
        .String(4, answer.scope)
        .String(5, answer.macKey)
        .String(6, answer.macAlgorithm)
        .String(7, answer.openId)
        .Int64(8, answer.expiresIn)
        .String(9, answer.deviceId);
    return Envelope(kAuthInfoResponse, member.Bytes());
}

std::string LoginNotification(int32_t errorCode) {
    return Envelope(kLoginResponse, BaseRecord(errorCode));
}

std::string LogoutNotification(int32_t errorCode) {
    return Envelope(kLogoutResponse, BaseRecord(errorCode));
}

std::string DataFrame(const std::string& payload) {
    return std::string(4, '\0') + payload;
}

FakeAccountService::FakeAccountService(std::string socketPath) : mPath(std::move(socketPath)) {}

FakeAccountService::~FakeAccountService() {
    Stop();
}

bool FakeAccountService::Start() {
    std::lock_guard<std::mutex> control(mControlMutex);
    if (mListener) {
        std::fprintf(stderr, "fake-account-service: already listening on %s\n", mPath.c_str());
        return false;
    }
    mListener = Listener::Open(mPath);
    if (!mListener) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = false;
    }
    mAcceptThread = std::thread(&FakeAccountService::AcceptLoop, this, mListener.get());
    return true;
}

void FakeAccountService::Stop() {
    std::lock_guard<std::mutex> control(mControlMutex);
    ShutConnections(true);
    if (mListener) {
        mListener->Shutdown();
        mAcceptThread.join();
        mListener.reset();
    }
    Reap(true);
}

void FakeAccountService::ShutConnections(bool stopping) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = mStopping || stopping;
        for (auto& conn : mConnections) {
            conn->closing = true;
            conn->channel->Shutdown();
        }
    }
    mChanged.notify_all();
}

void FakeAccountService::DropConnections() {
    std::lock_guard<std::mutex> control(mControlMutex);
    ShutConnections(false);
    Reap(true);
}

void FakeAccountService::Reap(bool all) {
    std::vector<std::shared_ptr<Connection>> done;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto it = mConnections.begin(); it != mConnections.end();) {
            if (all || (*it)->finished) {
                done.push_back(*it);
                it = mConnections.erase(it);
            } else {
                ++it;
            }
        }
    }
    mChanged.notify_all();
    for (auto& conn : done) {
        conn->reader.join();
    }
}

void FakeAccountService::AcceptLoop(Listener* listener) {
    while (std::unique_ptr<Channel> channel = listener->Accept()) {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mStopping) {
            return;
        }
        auto conn = std::make_shared<Connection>(++mAccepted, std::move(channel));
        mConnections.push_back(conn);
        conn->reader = std::thread(&FakeAccountService::ReadLoop, this, conn);
        lock.unlock();
        mChanged.notify_all();
        // Stop and DropConnections also reap; the accept thread only clears out connections the client
        // closed.
        std::unique_lock<std::mutex> control(mControlMutex, std::try_to_lock);
        if (control.owns_lock()) {
            Reap(false);
        }
    }
}

void FakeAccountService::ReadLoop(std::shared_ptr<Connection> conn) {
    std::string message;
    while (conn->channel->Receive(message)) {
        ReceivedFrame frame = Decode(conn->id, message);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mFrames.push_back(frame);
        }
        mChanged.notify_all();
        if (frame.isName || frame.commandCase <= 0) {
            continue;
        }
        for (const std::string& answer : AnswersFor(frame)) {
            std::unique_lock<std::mutex> lock(mMutex);
            if (mDelay.count() > 0) {
                mChanged.wait_for(lock, mDelay, [&] { return conn->closing || mStopping; });
            }
            if (conn->closing || mStopping) {
                break;
            }
            lock.unlock();
            conn->Send(DataFrame(answer));
        }
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        conn->finished = true;
    }
    mChanged.notify_all();
}

std::vector<std::string> FakeAccountService::AnswersFor(const ReceivedFrame& frame) {
    Responder responder;
    LogonAnswer logon;
    ServiceTokenAnswer serviceToken;
    AuthInfoAnswer authInfo;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mResponders.find(frame.commandCase);
        if (it != mResponders.end()) {
            responder = it->second;
        }
        logon = mLogon;
        serviceToken = mServiceToken;
        authInfo = mAuthInfo;
    }
    if (responder) {
        return responder(frame);
    }
    const int c = frame.commandCase;
    switch (c) {
        case kLogonInfoRequest:
            return {LogonInfoReply(logon)};
        case kServicTokenRequest:
            return {ServiceTokenReply(serviceToken, StringField(frame.fields, 2))};
        case kAuthInfoRequest:
            return {AuthInfoReply(authInfo)};
        case kElevationRequest:
            return {};
        case kRefreshServicTokenRequest:
        case kSecurityInfoRequest:
        case kRefreshServiceTokenByUrlReq:
            // Answers matched by sid: echo it.
            return {Envelope(c + 1, WireWriter().String(2, StringField(frame.fields, 2)).Bytes())};
        default:
            if (c % 2 == 1 || c == 16 || c == 18 || c == 20 || c == 22 || c == 24 || c == 26) {
                return {Envelope(c + 1, std::string())};
            }
            return {};  // a response case sent to the service: nothing to answer
    }
}

void FakeAccountService::SetLogon(const LogonAnswer& answer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLogon = answer;
}

void FakeAccountService::SetLoggedOn(bool loggedOn) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLogon.loggedOn = loggedOn;
}

void FakeAccountService::SetServiceToken(const ServiceTokenAnswer& answer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mServiceToken = answer;
}

void FakeAccountService::SetAuthInfo(const AuthInfoAnswer& answer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mAuthInfo = answer;
}

void FakeAccountService::SetAnswerDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mMutex);
    mDelay = delay;
}

void FakeAccountService::SetResponder(int requestCase, Responder responder) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (responder) {
        mResponders[requestCase] = std::move(responder);
    } else {
        mResponders.erase(requestCase);
    }
}

size_t FakeAccountService::SendToAll(const std::string& message) {
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto& conn : mConnections) {
            if (!conn->finished && !conn->closing) {
                open.push_back(conn);
            }
        }
    }
    size_t sent = 0;
    for (auto& conn : open) {
        sent += conn->Send(message) ? 1 : 0;
    }
    return sent;
}

size_t FakeAccountService::SendLogin(int32_t errorCode) {
    return SendPayload(LoginNotification(errorCode));
}

size_t FakeAccountService::SendLogout(int32_t errorCode) {
    return SendPayload(LogoutNotification(errorCode));
}

size_t FakeAccountService::SendPayload(const std::string& envelope) {
    return SendToAll(DataFrame(envelope));
}

size_t FakeAccountService::SendRaw(const std::string& message) {
    return SendToAll(message);
}

std::vector<ReceivedFrame> FakeAccountService::Frames() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFrames;
}

size_t FakeAccountService::CountCase(int commandCase) const {
    std::lock_guard<std::mutex> lock(mMutex);
    size_t n = 0;
    for (const auto& f : mFrames) {
        n += !f.isName && f.commandCase == commandCase ? 1 : 0;
    }
    return n;
}

void FakeAccountService::ClearFrames() {
    std::lock_guard<std::mutex> lock(mMutex);
    mFrames.clear();
}

size_t FakeAccountService::OpenConnections() const {
    std::lock_guard<std::mutex> lock(mMutex);
    size_t n = 0;
    for (const auto& conn : mConnections) {
        n += conn->finished ? 0 : 1;
    }
    return n;
}

uint64_t FakeAccountService::AcceptedConnections() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAccepted;
}

bool FakeAccountService::WaitForFrames(const std::function<bool(const std::vector<ReceivedFrame>&)>& pred,
                                       std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, timeout, [&] { return pred(mFrames); });
}

bool FakeAccountService::WaitForCase(int commandCase, size_t count, std::chrono::milliseconds timeout) {
    return WaitForFrames(
        [&](const std::vector<ReceivedFrame>& frames) {
            size_t n = 0;
            for (const auto& f : frames) {
                n += !f.isName && f.commandCase == commandCase ? 1 : 0;
            }
            return n >= count;
        },
        timeout);
}

bool FakeAccountService::WaitForOpenConnections(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, timeout, [&] {
        size_t n = 0;
        for (const auto& conn : mConnections) {
            n += conn->finished ? 0 : 1;
        }
        return n == count;
    });
}

}  // namespace fake_account
