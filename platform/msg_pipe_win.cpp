// Message pipes on Windows: message-mode named pipes, every read, write and connect overlapped so that a stop
// event can interrupt it.
#include "platform/msg_pipe.h"

#include <windows.h>

#include <chrono>
#include <limits>
#include <mutex>

#include "platform/pipe_security.h"

namespace platform {
namespace {

constexpr wchar_t kPipePrefix[] = L"\\\\.\\pipe\\";
constexpr DWORD kDefaultTimeoutMs = 1000;

bool ValidNameChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
           c == L'_' || c == L'-';
}

std::wstring Widen(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The settings of every instance; handles are not inheritable, so launched programs never hold an end.
HANDLE CreateInstance(const std::wstring& name, bool first) {
    SECURITY_ATTRIBUTES sa{};
    sa.nLength = sizeof sa;
    sa.lpSecurityDescriptor = const_cast<void*>(PipeSecurityDescriptor());
    sa.bInheritHandle = FALSE;
    if (sa.lpSecurityDescriptor == nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    const DWORD pipeMode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
    return CreateNamedPipeW(name.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES, 0, 0, kDefaultTimeoutMs,
                            &sa);
}

// Waits for an overlapped operation or the stop event; on stop the operation is cancelled. Returns the
// operation's own result (ERROR_OPERATION_ABORTED when cancelled).
DWORD Complete(HANDLE handle, OVERLAPPED& ov, HANDLE stop, DWORD& done) {
    HANDLE waits[2] = {ov.hEvent, stop};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
        CancelIoEx(handle, &ov);
    }
    return GetOverlappedResult(handle, &ov, &done, TRUE) ? 0 : GetLastError();
}

}  // namespace

std::string PipeDirectory() {
    return "\\\\.\\pipe";
}

std::string PipePathFromName(const std::wstring& pipeName) {
    const std::wstring prefix(kPipePrefix);
    if (pipeName.compare(0, prefix.size(), prefix) != 0 || pipeName.size() == prefix.size() ||
        pipeName.size() > 256) {
        return {};
    }
    std::string path = PipeDirectory() + "\\";
    for (size_t i = prefix.size(); i < pipeName.size(); ++i) {
        if (!ValidNameChar(pipeName[i])) {
            return {};
        }
        path.push_back(static_cast<char>(pipeName[i]));
    }
    return path;
}

// ---------------------------------------------------------------------------------------------------------------
// MsgSocket

MsgSocket::MsgSocket(void* pipe, bool serverEnd)
    : mPipe(pipe), mStop(CreateEventW(nullptr, TRUE, FALSE, nullptr)), mServerEnd(serverEnd) {}

MsgSocket::~MsgSocket() {
    if (mPipe != nullptr) {
        CloseHandle(mPipe);
    }
    if (mStop != nullptr) {
        CloseHandle(mStop);
    }
}

void MsgSocket::Shutdown() {
    if (!mShutdown.exchange(true)) {
        if (mStop != nullptr) {
            SetEvent(mStop);
        }
        CancelIoEx(mPipe, nullptr);
        // Data already written stays readable by the peer, which then sees the end.
        std::unique_lock<std::shared_mutex> lock(mHandleLock);
        CloseHandle(mPipe);
        mPipe = nullptr;
    }
}

unsigned long MsgSocket::Transfer(bool write, void* data, unsigned long length, unsigned long& done) {
    done = 0;
    std::shared_lock<std::shared_mutex> lock(mHandleLock);
    if (mStop == nullptr || mPipe == nullptr || mShutdown.load()) {
        return ERROR_INVALID_HANDLE;
    }
    OVERLAPPED ov{};
    ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ov.hEvent == nullptr) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    const BOOL ok = write ? WriteFile(mPipe, data, length, nullptr, &ov) : ReadFile(mPipe, data, length, nullptr, &ov);
    DWORD err = ok ? 0 : GetLastError();
    if (ok || err == ERROR_IO_PENDING || err == ERROR_MORE_DATA) {
        DWORD got = 0;
        err = Complete(mPipe, ov, mStop, got);
        done = got;
    }
    CloseHandle(ov.hEvent);
    return err;
}

uint32_t MsgSocket::MapError(unsigned long err) const {
    if (mShutdown.load() || err == ERROR_INVALID_HANDLE) {
        return kErrInvalidHandle;
    }
    switch (err) {
        case ERROR_NO_DATA:
            return kErrNoData;
        case ERROR_PIPE_NOT_CONNECTED:
            return kErrPipeNotConnected;
        default:
            return kErrBrokenPipe;  // ERROR_BROKEN_PIPE and anything unexpected: report rather than hang on
    }
}

uint32_t MsgSocket::Send(const void* data, size_t length) {
    if (mShutdown.load()) {
        return kErrInvalidHandle;
    }
    if (length > std::numeric_limits<DWORD>::max()) {
        return kErrNotSent;
    }
    unsigned long done = 0;
    const unsigned long err =
        Transfer(true, const_cast<void*>(data), static_cast<unsigned long>(length), done);
    if (err == 0 && done == length) {
        return 0;
    }
    if (!mShutdown.load() && (err == ERROR_NOT_ENOUGH_MEMORY || err == ERROR_NO_SYSTEM_RESOURCES ||
                              err == ERROR_INVALID_USER_BUFFER || err == ERROR_NOT_ENOUGH_QUOTA)) {
        return kErrNotSent;
    }
    return err == 0 ? kErrBrokenPipe : MapError(err);
}

uint32_t MsgSocket::Recv(std::vector<uint8_t>& out) {
    if (mShutdown.load()) {
        return kErrInvalidHandle;
    }
    // A message longer than one read comes out in read-sized slices: ERROR_MORE_DATA leaves the rest queued.
    out.resize(kPipeReadBytes);
    unsigned long got = 0;
    const unsigned long err = Transfer(false, out.data(), static_cast<unsigned long>(out.size()), got);
    if (mShutdown.load()) {
        out.clear();
        return kErrInvalidHandle;
    }
    if (err == 0 || err == ERROR_MORE_DATA) {
        out.resize(got);
        return 0;
    }
    out.clear();
    return MapError(err);
}

uint32_t MsgSocket::RecvWhole(std::vector<uint8_t>& out) {
    out.clear();
    std::vector<uint8_t> slice;
    for (;;) {
        if (mShutdown.load()) {
            out.clear();
            return kErrInvalidHandle;
        }
        slice.resize(kPipeReadBytes);
        unsigned long got = 0;
        const unsigned long err = Transfer(false, slice.data(), static_cast<unsigned long>(slice.size()), got);
        if (err != 0 && err != ERROR_MORE_DATA) {
            out.clear();
            return MapError(err);
        }
        out.insert(out.end(), slice.begin(), slice.begin() + got);
        if (err == 0) {
            return 0;
        }
    }
}

// A message-mode pipe passes a message of any length (a write waits for the reader); longer frames are sent
// in pieces all the same, so that both builds put the same messages on their pipes.
size_t MsgSocket::MaxMessageBytes() const {
    return kPipeMaxMessageBytes;
}

std::optional<PeerCred> MsgSocket::Peer() const {
    std::shared_lock<std::shared_mutex> lock(mHandleLock);
    if (mPipe == nullptr) {
        return std::nullopt;
    }
    ULONG pid = 0;
    const BOOL ok = mServerEnd ? GetNamedPipeClientProcessId(mPipe, &pid) : GetNamedPipeServerProcessId(mPipe, &pid);
    if (!ok) {
        return std::nullopt;
    }
    std::optional<std::string> sid = ProcessUserSid(pid);
    if (!sid) {
        return std::nullopt;
    }
    return PeerCred{pid, std::move(*sid)};
}

bool MsgSocket::WaitReadable(int timeoutMs) const {
    // Named pipes have no readiness wait: look, then pause on the stop event, until the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::shared_lock<std::shared_mutex> lock(mHandleLock);
            DWORD available = 0;
            if (mPipe == nullptr || !PeekNamedPipe(mPipe, nullptr, 0, nullptr, &available, nullptr) ||
                available > 0) {
                return true;  // a message, or the end
            }
        }
        if (std::chrono::steady_clock::now() >= deadline ||
            (mStop != nullptr && WaitForSingleObject(mStop, 2) == WAIT_OBJECT_0)) {
            return mShutdown.load();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// MsgListener

MsgListener::MsgListener(void* instance, std::string path, std::wstring name)
    : mInstance(instance),
      mStop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      mPath(std::move(path)),
      mName(std::move(name)) {}

std::unique_ptr<MsgListener> MsgListener::Listen(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    std::wstring name = Widen(path);
    HANDLE first = CreateInstance(name, true);
    if (first == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    std::unique_ptr<MsgListener> listener(new MsgListener(first, path, std::move(name)));
    if (listener->mStop == nullptr) {
        return nullptr;
    }
    return listener;
}

MsgListener::~MsgListener() {
    if (mInstance != nullptr) {
        CloseHandle(mInstance);
    }
    if (mStop != nullptr) {
        CloseHandle(mStop);
    }
}

void MsgListener::Shutdown() {
    if (!mShutdown.exchange(true)) {
        SetEvent(mStop);
    }
}

MsgListener::AcceptResult MsgListener::Accept(std::unique_ptr<MsgSocket>& out) {
    if (mShutdown.load()) {
        return AcceptResult::kStopped;
    }
    if (mInstance == nullptr) {
        HANDLE next = CreateInstance(mName, false);
        if (next == INVALID_HANDLE_VALUE) {
            return AcceptResult::kFailed;
        }
        mInstance = next;
    }
    OVERLAPPED ov{};
    ov.hEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    if (ov.hEvent == nullptr) {
        return AcceptResult::kRetry;
    }
    DWORD err = ConnectNamedPipe(mInstance, &ov) ? ERROR_INVALID_FUNCTION : GetLastError();
    if (err == ERROR_IO_PENDING) {
        DWORD unused = 0;
        err = Complete(mInstance, ov, mStop, unused);
    } else if (err == ERROR_PIPE_CONNECTED) {
        err = 0;
    }
    CloseHandle(ov.hEvent);
    if (mShutdown.load()) {
        DisconnectNamedPipe(mInstance);
        return AcceptResult::kStopped;
    }
    if (err == ERROR_NO_DATA || err == ERROR_BROKEN_PIPE) {
        DisconnectNamedPipe(mInstance);  // the client came and went: the instance waits again
        return AcceptResult::kRetry;
    }
    if (err != 0) {
        return AcceptResult::kFailed;
    }
    out = std::make_unique<MsgSocket>(mInstance, true);
    // The next instance at once, so that a client arriving meanwhile finds the pipe busy, not absent.
    HANDLE next = CreateInstance(mName, false);
    mInstance = next == INVALID_HANDLE_VALUE ? nullptr : next;
    return AcceptResult::kAccepted;
}

// ---------------------------------------------------------------------------------------------------------------

ConnectResult ConnectPipe(const std::string& path, int waitMs, std::unique_ptr<MsgSocket>& out) {
    if (path.empty()) {
        return ConnectResult::kAbsent;
    }
    const std::wstring name = Widen(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Identification only: the server may learn who we are, never act as us.
        HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD mode = PIPE_READMODE_MESSAGE;
            if (!SetNamedPipeHandleState(h, &mode, nullptr, nullptr)) {
                CloseHandle(h);
                return ConnectResult::kFailed;
            }
            out = std::make_unique<MsgSocket>(h, false);
            return ConnectResult::kConnected;
        }
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_INVALID_NAME) {
            return ConnectResult::kAbsent;
        }
        if (err != ERROR_PIPE_BUSY) {
            return ConnectResult::kFailed;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return ConnectResult::kBusy;
        }
        WaitNamedPipeW(name.c_str(), static_cast<DWORD>(left));
    }
}

}  // namespace platform
