// Message pipes: local, reliable, ordered, message-preserving duplex channels between processes.
//
// On Windows these are message-mode named pipes with overlapped I/O (msg_pipe_win.cpp): the path of a pipe is
// its name itself, PeerCred holds the peer process's user SID, and every handle is non-inheritable.
//
// On Linux a pipe name `\\.\pipe\NAME` maps to an AF_UNIX SOCK_SEQPACKET socket at "$ORVANE_PIPE_DIR/NAME" (default
// directory /run/orvane-push). One send is one message and one receive returns one message (or one
// 131072-byte slice of a longer one). Failures come back as the pipe error numbers that the channel tables of
// the IPC framework are written in, so that those tables hold here unchanged.
//
// Every descriptor is close-on-exec, so launched programs inherit none. Sends always pass MSG_NOSIGNAL: the
// library never raises SIGPIPE in, nor changes the SIGPIPE disposition of, the host process.
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#ifdef _WIN32
#include <shared_mutex>
#endif
#include <string>
#include <vector>

namespace platform {

// Pipe error numbers. 0 is success.
constexpr uint32_t kErrInvalidHandle = 6;  // the socket was shut down by its own side: never a peer failure
constexpr uint32_t kErrBrokenPipe = 109;   // end of file, connection reset, or any unexpected socket error
constexpr uint32_t kErrBadPipe = 230;      // not produced on Linux; kept for the channel tables
constexpr uint32_t kErrPipeBusy = 231;     // not produced on Linux; kept for the channel tables
constexpr uint32_t kErrNoData = 232;       // the peer has gone (EPIPE on send)
constexpr uint32_t kErrPipeNotConnected = 233;  // ENOTCONN
// Not a pipe error: this one message was not sent (too big, or no buffer memory after retries); the socket
// goes on.
constexpr uint32_t kErrNotSent = 0xFFFFFFFFu;

// A receive hands out at most this many bytes; a longer message comes out as several slices, in order.
constexpr size_t kPipeReadBytes = 131072;
// The longest message a send attempts: the kernel builds each message in one contiguous allocation, which
// fails above a few MiB however large the send buffer is (measured: 4 MiB sent, 8 MiB refused).
constexpr size_t kPipeMaxMessageBytes = 2u * 1024 * 1024;
// How long a connect waits for a server whose accept queue is full.
constexpr int kPipeBusyWaitMs = 1000;
// Backlog of a listening pipe; a full backlog is what a connecting client sees as "busy".
constexpr int kPipeListenBacklog = 16;

// Directory of the pipe sockets: $ORVANE_PIPE_DIR when set and not empty, else /run/orvane-push. On Windows
// the pipe namespace, `\\.\pipe`.
std::string PipeDirectory();

// `\\.\pipe\NAME` -> "<PipeDirectory()>/NAME". Empty when the prefix is missing, NAME is empty or not made
// only of [A-Za-z0-9._-], or the path does not fit an AF_UNIX address. Reads the environment on every call.
// On Windows the same check, and the pipe name itself comes back (in UTF-8).
std::string PipePathFromName(const std::wstring& pipeName);

#ifdef _WIN32
// The process on the other end and the user its primary token runs as (a string SID, "S-1-5-18" for the
// local system account), read from the system through the pipe's client or server process id.
struct PeerCred {
    uint32_t pid = 0;
    std::string sid;
};
#else
// Credentials of the process on the other end, as the kernel recorded them at connect (client) or listen
// (server).
struct PeerCred {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};
#endif

// One connected end of a pipe. Owns its descriptor and closes it on destruction, never earlier, so that a
// thread still using it can never hit a reused descriptor number.
//
// Thread safety: one thread may Send while another Recvs (and one more calls Shutdown or Peer); Recv itself
// is single-reader (it keeps the rest of an oversize message), and Sends from several threads are each
// atomic.
class MsgSocket {
  public:
#ifdef _WIN32
    // Takes ownership of a connected pipe handle opened for overlapped I/O; serverEnd tells whose process id
    // Peer asks for.
    MsgSocket(void* pipe, bool serverEnd);
#else
    // Takes ownership of a connected SOCK_SEQPACKET descriptor.
    explicit MsgSocket(int fd);
#endif
    ~MsgSocket();
    MsgSocket(const MsgSocket&) = delete;
    MsgSocket& operator=(const MsgSocket&) = delete;

    // Sends one message; blocks while the peer's queue is full. Returns 0, kErrNotSent, or a pipe error
    // (kErrInvalidHandle after Shutdown, else kErrNoData / kErrBrokenPipe / kErrPipeNotConnected).
    uint32_t Send(const void* data, size_t length);
    // Blocks for the next message (or the next slice of an oversize one) and stores it in out, which may come
    // back empty for a zero-length message. Returns 0 or a pipe error (kErrInvalidHandle after Shutdown,
    // kErrBrokenPipe at end of file, kErrPipeNotConnected).
    uint32_t Recv(std::vector<uint8_t>& out);
    // Like Recv, but hands out the next message whole, whatever its length. Not to be mixed with Recv while
    // Recv still holds slices of a message. For client programs; the pipe framework reads with Recv.
    uint32_t RecvWhole(std::vector<uint8_t>& out);
    // The longest message Send can pass on this socket: its send buffer's limit, at most
    // kPipeMaxMessageBytes.
    size_t MaxMessageBytes() const;
    // Disconnects both directions and wakes every thread blocked in Send or Recv; from then on both return
    // kErrInvalidHandle. Messages already queued to the peer stay readable there. Idempotent.
    void Shutdown();
    bool IsShutdown() const { return mShutdown.load(); }
    std::optional<PeerCred> Peer() const;
    // Whether a message (or the end) is there to read within timeoutMs. For tests, which bound their reads.
    bool WaitReadable(int timeoutMs) const;
#ifndef _WIN32
    int Fd() const { return mFd; }
#endif

  private:
#ifdef _WIN32
    // One overlapped read or write; 0 or the system's error code, ERROR_MORE_DATA included.
    unsigned long Transfer(bool write, void* data, unsigned long length, unsigned long& done);
    uint32_t MapError(unsigned long err) const;

    // Every use of the handle holds mHandleLock shared; Shutdown closes it under the exclusive lock, once the
    // stop event has ended every wait, so that the peer sees the end at once and no thread meets a reused
    // handle.
    mutable std::shared_mutex mHandleLock;
    void* mPipe;  // null once closed
    void* const mStop;  // manual-reset event, set by Shutdown
    const bool mServerEnd;
    std::atomic<bool> mShutdown{false};
#else
    uint32_t RecvMessage(std::vector<uint8_t>& out);
    uint32_t MapRecvError(int err) const;

    const int mFd;
    std::atomic<bool> mShutdown{false};
    // Rest of an oversize message, handed out in slices. Reader thread only.
    std::vector<uint8_t> mPending;
    size_t mPendingOffset = 0;
#endif
};

// A listening pipe: binds the socket path, accepts one client after another.
//
// Thread safety: one thread calls Accept; any thread may call Shutdown to wake it.
class MsgListener {
  public:
    enum class AcceptResult {
        kAccepted,  // out holds the new connection
        kStopped,   // Shutdown was called
        kRetry,     // a transient failure (descriptor or memory shortage, protocol error): try again later
        kFailed,    // the listening socket itself is unusable
    };

    // Creates the directory (0755) if missing and refuses one that is not a directory, is writable by group
    // or others, or is owned by someone other than root or this process's effective user. A socket file left
    // by a dead server is replaced; a live server on the path, or any other kind of file there, makes Listen
    // fail. The socket file is made 0666 (who may stay is decided per connection, see peer_policy.h). Returns
    // null on failure.
    static std::unique_ptr<MsgListener> Listen(const std::string& path);
    // Removes the socket file if it is still the one this listener bound.
    ~MsgListener();
    MsgListener(const MsgListener&) = delete;
    MsgListener& operator=(const MsgListener&) = delete;

    AcceptResult Accept(std::unique_ptr<MsgSocket>& out);
    void Shutdown();
    const std::string& Path() const { return mPath; }

  private:
#ifdef _WIN32
    // On Windows Listen creates the first instance (the only one allowed to be first: a live server or a
    // squatter on the name makes it fail), Accept connects the waiting instance and creates the next one.
    MsgListener(void* instance, std::string path, std::wstring name);

    void* mInstance;  // the instance waiting for a client; Accept thread only
    void* const mStop;
    const std::string mPath;
    const std::wstring mName;
#else
    MsgListener(int fd, std::string path, dev_t dev, ino_t ino);

    const int mFd;
    const std::string mPath;
    const dev_t mDev;
    const ino_t mIno;
#endif
    std::atomic<bool> mShutdown{false};
};

enum class ConnectResult {
    kConnected,
    kAbsent,  // nothing listens on the path (or the path is invalid)
    kBusy,    // a server listens but its accept queue stayed full for the whole wait
    kFailed,  // any other refusal, for example no permission to reach the socket
};

// Connects to the pipe socket at path. While the server's queue is full, retries in 50 ms steps for up to
// waitMs. On success out holds a blocking socket.
ConnectResult ConnectPipe(const std::string& path, int waitMs, std::unique_ptr<MsgSocket>& out);

}  // namespace platform
