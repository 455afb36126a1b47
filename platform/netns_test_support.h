// Helpers for tests that change network state. ctest starts such tests under `unshare -n`; the helpers also
// move the test into a fresh namespace of their own and refuse to change anything outside it, so that running
// a test binary by hand cannot touch the machine's network either.
#pragma once

#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace platform::testing {

namespace detail {
// The inode of the namespace made by the first call, or 0 when it could not be made.
inline ino_t PrivateNamespaceInode() {
    static const ino_t inode = [] {
        struct stat own {};
        if (unshare(CLONE_NEWNET) != 0 || stat("/proc/thread-self/ns/net", &own) != 0) {
            return ino_t{0};
        }
        return own.st_ino;
    }();
    return inode;
}
}  // namespace detail

// Moves the calling thread into a fresh network namespace, once per process (needs CAP_SYS_ADMIN); every
// thread and process that it starts afterwards lives there too. Call it on the test's main thread before
// starting any thread that is to see the namespace. True when the namespace exists.
inline bool EnterPrivateNetworkNamespace() {
    return detail::PrivateNamespaceInode() != 0;
}

// True when the calling thread is in the namespace that EnterPrivateNetworkNamespace made.
inline bool InPrivateNetworkNamespace() {
    struct stat own {};
    ino_t inode = detail::PrivateNamespaceInode();
    return inode != 0 && stat("/proc/thread-self/ns/net", &own) == 0 && own.st_ino == inode;
}

// Runs iproute2's `ip` with `args` (no shell); true when it exits with 0. Refuses outside the private
// namespace.
inline bool Ip(const std::vector<std::string>& args) {
    if (!InPrivateNetworkNamespace()) {
        std::fprintf(stderr, "refusing to change the network outside a private network namespace\n");
        return false;
    }
    std::vector<std::string> words{"ip"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ip", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start ip\n");
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A veth pair with both ends up, so that the first end has a carrier; removed with everything routed through
// it.
class VethPair {
  public:
    static constexpr const char* kName = "netmon0";
    static constexpr const char* kPeerName = "netmon1";

    VethPair() {
        mCreated = Ip({"link", "set", "lo", "up"}) &&
                   Ip({"link", "add", kName, "type", "veth", "peer", "name", kPeerName}) &&
                   Ip({"link", "set", kPeerName, "up"}) && Ip({"link", "set", kName, "up"});
    }
    ~VethPair() {
        if (mCreated) {
            Ip({"link", "del", kName});
        }
    }
    VethPair(const VethPair&) = delete;
    VethPair& operator=(const VethPair&) = delete;
    bool Created() const { return mCreated; }

  private:
    bool mCreated = false;
};

// Values reported from any thread, awaited with a deadline.
template <typename T>
class Reports {
  public:
    void Add(T value) {
        std::lock_guard<std::mutex> lock(mMutex);
        mValues.push_back(value);
        mChanged.notify_all();
    }
    bool WaitForCount(size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, timeout, [&] { return mValues.size() >= count; });
    }
    std::vector<T> Values() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mValues;
    }

  private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<T> mValues;  // GUARDED_BY(mMutex)
};

}  // namespace platform::testing
