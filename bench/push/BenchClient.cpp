/*
 * Holds both ends of a question-and-answer protocol: ClientHandle in the parent spawns the
 * benchmark executable again, and Serve in the child stamps incoming messages and replies over a
 * control socket. The child keeps a map from sequence number to arrival time, so the parent can
 * first wait for a range to be complete and then collect its times. Questions and answers are raw
 * bytes of known size with no framing, so the parent has to read each answer in full before it
 * asks again. Closing the control socket is how the parent ends a child.
 */
#include "bench/push/BenchClient.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>

#include "bench/push/BenchIo.h"
#include "platform/msg_pipe.h"

extern char** environ;

namespace push_bench {
namespace {

// The control socket and the data socket of a client process.
constexpr int kControlFd = 3;
constexpr int kDataFd = 4;
// recv on a SOCK_SEQPACKET socket drops the part of a message that does not fit, so this has to
// exceed the largest push.
constexpr size_t kReadBufferBytes = 256 * 1024;

// Sent as raw bytes, which works because both ends run the same executable and so agree on layout
// and padding.
struct Request {
    char op;  // 'W' wait for a range, 'R' arrivals of a range, 'M' resident set size
    // For 'W' and 'R', a is the first number and b the count; for 'W', c is the timeout in
    // milliseconds. Fields without a use are sent as 0.
    int64_t a;
    int64_t b;
    int64_t c;
};

bool WriteAll(int fd, const void* data, size_t length) {
    return TransferAll(const_cast<char*>(static_cast<const char*>(data)), length,
                       [fd](char* p, size_t n) { return ::write(fd, p, n); });
}

bool ReadExact(int fd, void* data, size_t length) {
    return TransferAll(static_cast<char*>(data), length, [fd](char* p, size_t n) { return ::read(fd, p, n); });
}

// Connects to the push pipe and says hello, retrying while the module has not made the pipe yet.
std::unique_ptr<platform::MsgSocket> ConnectPushPipe(const std::string& path, const std::string& name) {
    const int64_t deadline = NowNs() + 120 * 1000000000LL;
    std::unique_ptr<platform::MsgSocket> socket;
    while (platform::ConnectPipe(path, platform::kPipeBusyWaitMs, socket) != platform::ConnectResult::kConnected) {
        if (NowNs() > deadline) {
            return nullptr;
        }
        const timespec step{0, 20 * 1000000};
        nanosleep(&step, nullptr);  // the pipe appears once the engine has started; nothing announces it
    }
    // The third byte counts the name alone: bench-0 gives 1, 0, 7, 0 and then seven characters.
    // One byte has to hold the length, so names must stay short.
    std::string nameFrame = {1, 0, static_cast<char>(name.size()), 0};
    nameFrame += name;
    const std::string hello(4, '\0');  // a data frame holding an empty request: the hello
    if (socket->Send(nameFrame.data(), nameFrame.size()) != 0 || socket->Send(hello.data(), hello.size()) != 0) {
        return nullptr;
    }
    return socket;
}

// The receiving loop of a client process: stamps what arrives on dataFd, answers requests on the control fd.
int Serve(int dataFd) {
    std::unordered_map<int64_t, int64_t> arrivals;
    arrivals.reserve(1 << 20);
    std::vector<char> buffer(kReadBufferBytes);
    bool waiting = false;
    Request wait{};
    int64_t waitDeadline = 0;
    int64_t held = 0;  // arrivals within the waited range
    auto answerWait = [&] {
        waiting = false;
        return WriteAll(kControlFd, &held, sizeof held);
    };
    for (;;) {
        pollfd fds[2] = {{kControlFd, POLLIN, 0}, {dataFd, POLLIN, 0}};
        int timeout = -1;
        if (waiting) {
            // Rounded up so that poll does not return just before the deadline and spin: 2.5 ms
            // left gives 3. A deadline missed by a millisecond or more gives 0.
            timeout = static_cast<int>(std::max<int64_t>(0, (waitDeadline - NowNs()) / 1000000 + 1));
        }
        const int n = ::poll(fds, dataFd >= 0 ? 2 : 1, timeout);
        if (n < 0 && errno != EINTR) {
            return 1;
        }
        if (fds[1].revents & POLLIN) {
            // Every message that is there already, each stamped as it is taken.
            for (;;) {
                const ssize_t got = ::recv(dataFd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                const int64_t now = NowNs();
                if (got < 0) {
                    break;
                }
                if (got == 0) {
                    // A socket at its end reports ready on every poll, so it is taken out of the
                    // set; otherwise the loop would spin.
                    dataFd = -1;
                    break;
                }
                const int64_t seq = SeqOf(buffer.data(), static_cast<size_t>(got));
                // emplace keeps the first stamp of a repeated number, and its false result keeps
                // the repeat out of held.
                if (seq >= 0 && arrivals.emplace(seq, now).second && waiting && seq >= wait.a &&
                    seq < wait.a + wait.b) {
                    ++held;
                }
            }
        } else if (fds[1].revents & (POLLHUP | POLLERR)) {
            dataFd = -1;
        }
        // Comes after the drain, so messages already queued still count when the deadline has
        // passed. A timeout is answered with the smaller number held.
        if (waiting && (held >= wait.b || NowNs() >= waitDeadline)) {
            if (!answerWait()) {
                return 1;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            Request request{};
            if (!ReadExact(kControlFd, &request, sizeof request)) {
                return 0;  // the parent is done
            }
            if (request.op == 'W') {
                wait = request;
                waitDeadline = NowNs() + request.c * 1000000;
                held = 0;
                // Messages can be there before the question is, so they are counted here and the
                // receiving code adds only new ones.
                for (int64_t seq = request.a; seq < request.a + request.b; ++seq) {
                    held += arrivals.count(seq) != 0 ? 1 : 0;
                }
                waiting = true;
                if (held >= wait.b && !answerWait()) {
                    return 1;
                }
            } else if (request.op == 'R') {
                std::vector<int64_t> times(static_cast<size_t>(request.b), -1);
                for (int64_t i = 0; i < request.b; ++i) {
                    auto found = arrivals.find(request.a + i);
                    if (found != arrivals.end()) {
                        times[static_cast<size_t>(i)] = found->second;
                        arrivals.erase(found);  // read once: the map stays small over long runs
                    }
                }
                if (!WriteAll(kControlFd, times.data(), times.size() * sizeof(int64_t))) {
                    return 1;
                }
            } else if (request.op == 'M') {
                const int64_t rss = ResidentKiB();
                if (!WriteAll(kControlFd, &rss, sizeof rss)) {
                    return 1;
                }
            }
        }
    }
}

}  // namespace

ClientHandle ClientHandle::Spawn(const std::string& self, const std::vector<std::string>& args, int dataFd) {
    int control[2];
    // Close-on-exec keeps the parent's end out of clients spawned later; a copy there would hold
    // the socket open and this client would not see its end of file.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) != 0) {
        return ClientHandle();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The descriptor that dup2 makes has no close-on-exec flag, so it survives the exec while the
    // original does not.
    posix_spawn_file_actions_adddup2(&actions, control[1], kControlFd);
    if (dataFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, dataFd, kDataFd);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(self.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(control[1]);
    if (dataFd >= 0) {
        ::close(dataFd);
    }
    if (rc != 0) {
        ::close(control[0]);
        return ClientHandle();
    }
    return ClientHandle(pid, control[0]);
}

ClientHandle ClientHandle::StartPushClient(const std::string& self, const std::string& pipePath, int index) {
    return Spawn(self, {"--client", "push", pipePath, std::to_string(index)}, -1);
}

ClientHandle ClientHandle::StartFloorClient(const std::string& self, int dataFd) {
    return Spawn(self, {"--client", "floor"}, dataFd);
}

ClientHandle::ClientHandle(ClientHandle&& other) noexcept : mPid(other.mPid), mControl(other.mControl) {
    other.mPid = -1;
    other.mControl = -1;
}

// Ends the client held so far and waits for its exit before taking over the other one, so
// assigning an empty handle stops a client.
ClientHandle& ClientHandle::operator=(ClientHandle&& other) noexcept {
    if (this != &other) {
        this->~ClientHandle();
        mPid = other.mPid;
        mControl = other.mControl;
        other.mPid = -1;
        other.mControl = -1;
    }
    return *this;
}

// The close has to come before waitpid: an idle client leaves its loop on end of file, so waiting
// first would block for good. A moved-from handle holds -1 twice and does nothing.
ClientHandle::~ClientHandle() {
    if (mControl >= 0) {
        ::close(mControl);  // the client sees end of file and exits
        mControl = -1;
    }
    if (mPid > 0) {
        int status = 0;
        while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mPid = -1;
    }
}

bool ClientHandle::Ask(char op, int64_t a, int64_t b, int64_t c) {
    Request request{};
    request.op = op;
    request.a = a;
    request.b = b;
    request.c = c;
    return mControl >= 0 && WriteAll(mControl, &request, sizeof request);
}

bool ClientHandle::ReadAll(void* data, size_t length) {
    return ReadExact(mControl, data, length);
}

// The timeout runs in the client; this side just blocks until the answer comes. A result below
// count means messages are missing, -1 that the control socket failed.
int64_t ClientHandle::WaitFor(int64_t first, int64_t count, int64_t timeoutMs) {
    int64_t held = -1;
    if (!Ask('W', first, count, timeoutMs) || !ReadAll(&held, sizeof held)) {
        return -1;
    }
    return held;
}

// The client erases what it reports, so asking again for the same range gives -1 for it. A partly
// read answer is overwritten with -1 as a whole.
std::vector<int64_t> ClientHandle::Arrivals(int64_t first, int64_t count) {
    std::vector<int64_t> times(static_cast<size_t>(count), -1);
    if (!Ask('R', first, count, 0) || !ReadAll(times.data(), times.size() * sizeof(int64_t))) {
        std::fill(times.begin(), times.end(), -1);
    }
    return times;
}

int64_t ClientHandle::RssKiB() {
    int64_t rss = -1;
    if (!Ask('M', 0, 0, 0) || !ReadAll(&rss, sizeof rss)) {
        return -1;
    }
    return rss;
}

int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The text seq:42: gives 42. The closing colon is required, so a text cut off after seq:4 gives -1
// rather than a wrong number, and so does a marker without digits.
int64_t SeqOf(const char* data, size_t length) {
    const size_t markerLength = sizeof(kSeqMarker) - 1;
    const void* found = memmem(data, length, kSeqMarker, markerLength);
    if (found == nullptr) {
        return -1;
    }
    const char* p = static_cast<const char*>(found) + markerLength;
    const char* end = data + length;
    int64_t seq = 0;
    bool digits = false;
    while (p < end && *p >= '0' && *p <= '9') {
        seq = seq * 10 + (*p - '0');
        digits = true;
        ++p;
    }
    return digits && p < end && *p == ':' ? seq : -1;
}

int RunClientProcess(int argc, char** argv) {
    // A write to a parent that has gone then fails and Serve returns, instead of the signal
    // killing the process.
    signal(SIGPIPE, SIG_IGN);
    if (argc >= 3 && std::strcmp(argv[0], "push") == 0) {
        std::unique_ptr<platform::MsgSocket> socket = ConnectPushPipe(argv[1], std::string("bench-") + argv[2]);
        if (!socket) {
            std::fprintf(stderr, "push client %s: no push pipe at %s\n", argv[2], argv[1]);
            return 1;
        }
        // Serve gets only the descriptor's number, so socket has to stay alive here until it
        // returns.
        return Serve(socket->Fd());
    }
    if (argc >= 1 && std::strcmp(argv[0], "floor") == 0) {
        return Serve(kDataFd);
    }
    std::fprintf(stderr, "unknown client mode\n");
    return 2;
}

}  // namespace push_bench
