#include "platform/msg_pipe.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr char kDefaultPipeDir[] = "/run/orvane-push";
constexpr wchar_t kPipePrefix[] = L"\\\\.\\pipe\\";
// Large enough for any frame the module sends; the kernel caps it at wmem_max unless we may force it.
constexpr int kSendBufferBytes = 1 << 20;
constexpr int kBusyStepMs = 50;
constexpr int kNoBufferRetries = 3;
constexpr int kNoBufferPauseMs = 10;

void PauseMs(int ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void RaiseSendBuffer(int fd) {
    int bytes = kSendBufferBytes;
    if (setsockopt(fd, SOL_SOCKET, SO_SNDBUFFORCE, &bytes, sizeof bytes) != 0) {
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool ValidNameChar(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'.' ||
           c == L'_' || c == L'-';
}

// Ensures the socket directory exists and nobody but root or us can replace what is in it.
bool PrepareDirectory(const std::string& dir) {
    if (mkdir(dir.c_str(), 0755) == 0) {
        chmod(dir.c_str(), 0755);  // mkdir honours the umask
    } else if (errno != EEXIST) {
        return false;
    }
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return false;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return false;
    }
    return st.st_uid == 0 || st.st_uid == geteuid();
}

// Removes a socket file that no server listens on any more. False when a server is alive there or the path
// holds something that is not a socket.
bool ClearStalePath(const std::string& path, const sockaddr_un& addr) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISSOCK(st.st_mode)) {
        return false;
    }
    int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) {
        return false;
    }
    int rc = connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    int err = errno;
    close(probe);
    if (rc == 0 || err == EAGAIN) {
        return false;  // a live server (EAGAIN: alive, with a full queue)
    }
    if (err == ECONNREFUSED) {
        return unlink(path.c_str()) == 0 || errno == ENOENT;
    }
    return err == ENOENT;
}

}  // namespace

std::string PipeDirectory() {
    const char* dir = std::getenv("ORVANE_PIPE_DIR");
    return dir != nullptr && dir[0] != '\0' ? std::string(dir) : std::string(kDefaultPipeDir);
}

std::string PipePathFromName(const std::wstring& pipeName) {
    const std::wstring prefix(kPipePrefix);
    if (pipeName.compare(0, prefix.size(), prefix) != 0 || pipeName.size() == prefix.size()) {
        return {};
    }
    std::string name;
    for (size_t i = prefix.size(); i < pipeName.size(); ++i) {
        if (!ValidNameChar(pipeName[i])) {
            return {};
        }
        name.push_back(static_cast<char>(pipeName[i]));
    }
    std::string path = PipeDirectory() + "/" + name;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
        return {};
    }
    return path;
}

// ---------------------------------------------------------------------------------------------------------------
// MsgSocket

MsgSocket::MsgSocket(int fd) : mFd(fd) {}

MsgSocket::~MsgSocket() {
    if (mFd >= 0) {
        close(mFd);
    }
}

void MsgSocket::Shutdown() {
    if (!mShutdown.exchange(true)) {
        shutdown(mFd, SHUT_RDWR);
    }
}

std::optional<PeerCred> MsgSocket::Peer() const {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(mFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) {
        return std::nullopt;
    }
    return PeerCred{cred.pid, cred.uid, cred.gid};
}

bool MsgSocket::WaitReadable(int timeoutMs) const {
    if (mPendingOffset < mPending.size()) {
        return true;
    }
    pollfd p{mFd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) == 1;
}

uint32_t MsgSocket::Send(const void* data, size_t length) {
    int noBufferRetries = 0;
    for (;;) {
        if (mShutdown.load()) {
            return kErrInvalidHandle;
        }
        if (send(mFd, data, length, MSG_NOSIGNAL) >= 0) {
            return 0;  // a SEQPACKET send is all or nothing
        }
        const int err = errno;
        if (mShutdown.load()) {
            return kErrInvalidHandle;
        }
        switch (err) {
            case EINTR:
                continue;
            case ENOBUFS:
            case ENOMEM:
                if (++noBufferRetries <= kNoBufferRetries) {
                    PauseMs(kNoBufferPauseMs);
                    continue;
                }
                return kErrNotSent;
            case EMSGSIZE:
                return kErrNotSent;
            case EPIPE:
                return kErrNoData;
            case ENOTCONN:
                return kErrPipeNotConnected;
            case EBADF:
                return kErrInvalidHandle;
            default:  // ECONNRESET and anything unexpected: the channel is dead, say so
                return kErrBrokenPipe;
        }
    }
}

uint32_t MsgSocket::MapRecvError(int err) const {
    if (mShutdown.load()) {
        return kErrInvalidHandle;
    }
    switch (err) {
        case ENOTCONN:
            return kErrPipeNotConnected;
        case EBADF:
            return kErrInvalidHandle;
        default:  // ECONNRESET and anything unexpected
            return kErrBrokenPipe;
    }
}

uint32_t MsgSocket::Recv(std::vector<uint8_t>& out) {
    if (mPendingOffset < mPending.size()) {
        const size_t n = std::min(kPipeReadBytes, mPending.size() - mPendingOffset);
        out.assign(mPending.begin() + mPendingOffset, mPending.begin() + mPendingOffset + n);
        mPendingOffset += n;
        if (mPendingOffset == mPending.size()) {
            mPending.clear();
            mPending.shrink_to_fit();
            mPendingOffset = 0;
        }
        return 0;
    }
    uint32_t rc = RecvMessage(out);
    if (rc == 0 && out.size() > kPipeReadBytes) {
        mPending.swap(out);
        mPendingOffset = kPipeReadBytes;
        out.assign(mPending.begin(), mPending.begin() + kPipeReadBytes);
    }
    return rc;
}

uint32_t MsgSocket::RecvWhole(std::vector<uint8_t>& out) {
    return RecvMessage(out);
}

size_t MsgSocket::MaxMessageBytes() const {
    int bytes = 0;
    socklen_t length = sizeof bytes;
    // The kernel refuses a message longer than the send buffer less 32 bytes.
    constexpr int kKernelReserve = 32;
    if (getsockopt(mFd, SOL_SOCKET, SO_SNDBUF, &bytes, &length) != 0 || bytes <= kKernelReserve) {
        return kPipeReadBytes;
    }
    return std::min(static_cast<size_t>(bytes - kKernelReserve), kPipeMaxMessageBytes);
}

uint32_t MsgSocket::RecvMessage(std::vector<uint8_t>& out) {
    for (;;) {
        if (mShutdown.load()) {
            return kErrInvalidHandle;
        }
        // The real length of the next message, without taking it.
        ssize_t length = recv(mFd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
        if (length < 0) {
            if (errno == EINTR) {
                continue;
            }
            return MapRecvError(errno);
        }
        if (mShutdown.load()) {
            return kErrInvalidHandle;
        }
        if (length == 0) {
            // A zero-length message and end of file look alike; a hang-up with nothing queued is end of file.
            pollfd p{mFd, POLLRDHUP, 0};
            int queued = 0;
            if (poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLRDHUP)) != 0 &&
                (ioctl(mFd, SIOCINQ, &queued) != 0 || queued == 0)) {
                return kErrBrokenPipe;
            }
            if (recv(mFd, nullptr, 0, MSG_DONTWAIT) < 0 && errno != EAGAIN && errno != EINTR) {
                return MapRecvError(errno);
            }
            out.clear();
            return 0;
        }
        out.resize(static_cast<size_t>(length));
        ssize_t got = recv(mFd, out.data(), out.size(), 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return MapRecvError(errno);
        }
        out.resize(static_cast<size_t>(got));
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// MsgListener

MsgListener::MsgListener(int fd, std::string path, dev_t dev, ino_t ino)
    : mFd(fd), mPath(std::move(path)), mDev(dev), mIno(ino) {}

MsgListener::~MsgListener() {
    struct stat st;
    if (lstat(mPath.c_str(), &st) == 0 && st.st_dev == mDev && st.st_ino == mIno) {
        unlink(mPath.c_str());
    }
    close(mFd);
}

std::unique_ptr<MsgListener> MsgListener::Listen(const std::string& path) {
    sockaddr_un addr;
    const size_t slash = path.rfind('/');
    if (!FillAddress(path, addr) || slash == std::string::npos || slash == 0) {
        return nullptr;
    }
    if (!PrepareDirectory(path.substr(0, slash)) || !ClearStalePath(path, addr)) {
        return nullptr;
    }
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return nullptr;
    }
    if (chmod(path.c_str(), 0666) != 0 || lstat(path.c_str(), &st) != 0 ||
        listen(fd, kPipeListenBacklog) != 0) {
        unlink(path.c_str());
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<MsgListener>(new MsgListener(fd, path, st.st_dev, st.st_ino));
}

void MsgListener::Shutdown() {
    if (!mShutdown.exchange(true)) {
        shutdown(mFd, SHUT_RDWR);  // wakes a blocked accept (EINVAL)
    }
}

MsgListener::AcceptResult MsgListener::Accept(std::unique_ptr<MsgSocket>& out) {
    for (;;) {
        if (mShutdown.load()) {
            return AcceptResult::kStopped;
        }
        int fd = accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            if (mShutdown.load()) {
                close(fd);
                return AcceptResult::kStopped;
            }
            RaiseSendBuffer(fd);
            out = std::make_unique<MsgSocket>(fd);
            return AcceptResult::kAccepted;
        }
        const int err = errno;
        if (mShutdown.load()) {
            return AcceptResult::kStopped;
        }
        switch (err) {
            case EINTR:
            case ECONNABORTED:
                continue;
            case EBADF:
            case EINVAL:
            case ENOTSOCK:
            case EOPNOTSUPP:
            case EFAULT:
                return AcceptResult::kFailed;
            default:  // EMFILE, ENFILE, ENOBUFS, ENOMEM, EPROTO, EPERM, ...
                return AcceptResult::kRetry;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Connecting

ConnectResult ConnectPipe(const std::string& path, int waitMs, std::unique_ptr<MsgSocket>& out) {
    sockaddr_un addr;
    if (!FillAddress(path, addr)) {
        return ConnectResult::kAbsent;
    }
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return ConnectResult::kFailed;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            break;
        }
        const int err = errno;
        if (err == EINTR) {
            continue;
        }
        if (err == EAGAIN) {
            if (std::chrono::steady_clock::now() >= deadline) {
                close(fd);
                return ConnectResult::kBusy;
            }
            PauseMs(kBusyStepMs);
            continue;
        }
        close(fd);
        return err == ENOENT || err == ECONNREFUSED || err == ENOTDIR ? ConnectResult::kAbsent
                                                                      : ConnectResult::kFailed;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return ConnectResult::kFailed;
    }
    RaiseSendBuffer(fd);
    out = std::make_unique<MsgSocket>(fd);
    return ConnectResult::kConnected;
}

}  // namespace platform
