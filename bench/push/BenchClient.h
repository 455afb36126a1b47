// The benchmark's receiving processes: each stamps every message it reads (CLOCK_MONOTONIC, shared by every
// process on the machine) with the sequence number it carries, and answers its parent's questions over a
// stream socket. A push client reads the module's push pipe after the hello; a floor client reads a
// SOCK_SEQPACKET socket its parent writes to directly.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace push_bench {

// The marker a message carries its sequence number behind: "seq:<decimal>:".
constexpr char kSeqMarker[] = "seq:";

int64_t NowNs();
// The sequence number behind the first marker in data, or -1.
int64_t SeqOf(const char* data, size_t length);

// Entry point of a client process; argv as main's after the mode word. Returns the exit status.
int RunClientProcess(int argc, char** argv);

// The parent's handle on one client process.
class ClientHandle {
  public:
    // Starts self (the benchmark executable) as a push client of the pipe at pipePath.
    static ClientHandle StartPushClient(const std::string& self, const std::string& pipePath, int index);
    // Starts self as a floor client; dataFd (one end of a SOCK_SEQPACKET pair) is handed over and closed here.
    static ClientHandle StartFloorClient(const std::string& self, int dataFd);

    ClientHandle() = default;
    ClientHandle(ClientHandle&& other) noexcept;
    ClientHandle& operator=(ClientHandle&& other) noexcept;
    ~ClientHandle();  // ends the process and reaps it

    bool Started() const { return mPid > 0; }
    // Waits until the client holds count messages numbered [first, first + count), at most timeoutMs;
    // returns how many it holds.
    int64_t WaitFor(int64_t first, int64_t count, int64_t timeoutMs);
    // Arrival times of [first, first + count), -1 for each one that did not arrive.
    std::vector<int64_t> Arrivals(int64_t first, int64_t count);
    // The client's resident set size in KiB.
    int64_t RssKiB();

  private:
    ClientHandle(pid_t pid, int control) : mPid(pid), mControl(control) {}
    static ClientHandle Spawn(const std::string& self, const std::vector<std::string>& args, int dataFd);
    bool Ask(char op, int64_t a, int64_t b, int64_t c);
    bool ReadAll(void* data, size_t length);

    pid_t mPid = -1;
    int mControl = -1;
};

}  // namespace push_bench
