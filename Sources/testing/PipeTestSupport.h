// Fixtures for tests that talk over real pipe sockets: a private pipe directory, unique pipe names, the
// framework's diagnostic output, bounded receives on raw sockets, and a raw listener for tests that play the
// server by hand.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Sources/IPCOutput.h"
#include "Sources/testing/GuardedState.h"
#include "platform/msg_pipe.h"

namespace testing_support {

#ifdef _WIN32
// Whether this runs under Wine (ntdll exports wine_get_version), which shows one user and one session to every
// process and enforces no pipe DACL: checks of those need real Windows.
inline bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Pipe names are global on Windows: nothing to set up, a private directory for the test's own files.
class ScopedPipeDir {
  public:
    ScopedPipeDir() {
        std::error_code ignored;
        mPath = (std::filesystem::temp_directory_path(ignored) /
                 ("orvane-pipes-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++Counter())))
                    .string();
        std::filesystem::create_directories(mPath, ignored);
    }
    ~ScopedPipeDir() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& Path() const { return mPath; }

  private:
    static int& Counter() {
        static int n = 0;
        return n;
    }
    std::string mPath;
};
#else
// A fresh directory (0755, so that a test process that drops to another user can still reach its sockets)
// that ORVANE_PIPE_DIR names while this lives. Create and destroy it while no pipe thread runs.
class ScopedPipeDir {
  public:
    ScopedPipeDir() {
        char tmpl[] = "/tmp/orvane-pipes-XXXXXX";
        const char* made = mkdtemp(tmpl);
        mPath = made != nullptr ? made : "";
        chmod(mPath.c_str(), 0755);
        setenv("ORVANE_PIPE_DIR", mPath.c_str(), 1);
    }
    ~ScopedPipeDir() {
        unsetenv("ORVANE_PIPE_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::string& Path() const { return mPath; }

  private:
    std::string mPath;
};
#endif

// `\\.\pipe\NAME` with a NAME no other test of this process uses.
inline std::wstring UniquePipeName(const char* stem) {
    static std::atomic<int> counter{0};
    const std::string name =
        #ifdef _WIN32
        std::string(stem) + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
#else
        std::string(stem) + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
#endif
    return L"\\\\.\\pipe\\" + std::wstring(name.begin(), name.end());
}

// Collects what the framework prints while this lives.
class OutputCapture {
  public:
    OutputCapture() {
        SetIPCOutputSink(
            [this](const std::string& text) { mText.Update([&](std::string& all) { all += text; }); });
    }
    ~OutputCapture() { SetIPCOutputSink(nullptr); }

    std::string Text() const { return mText.Get(); }
    void Clear() {
        mText.Update([](std::string& all) { all.clear(); });
    }
    bool WaitForText(const std::string& needle, std::chrono::milliseconds timeout = kDefaultWaitMs) {
        return mText.WaitFor([&](const std::string& all) { return all.find(needle) != std::string::npos; },
                             timeout);
    }

  private:
    GuardedState<std::string> mText;
};

constexpr uint32_t kRecvTimedOut = 0xFFFFFFFEu;

// One message from a raw socket, or kRecvTimedOut when none came in time.
inline uint32_t RecvWithin(platform::MsgSocket& socket, std::vector<uint8_t>& out,
                           std::chrono::milliseconds timeout = kDefaultWaitMs) {
    if (!socket.WaitReadable(static_cast<int>(timeout.count()))) {
        return kRecvTimedOut;
    }
    return socket.Recv(out);
}

// Two connected ends of one pipe: a socket pair on Linux, a named-pipe instance and its client on Windows.
inline bool MakePipePair(std::unique_ptr<platform::MsgSocket>& a, std::unique_ptr<platform::MsgSocket>& b) {
#ifdef _WIN32
    const std::string path = platform::PipePathFromName(UniquePipeName("pair"));
    std::unique_ptr<platform::MsgListener> listener = platform::MsgListener::Listen(path);
    if (!listener) {
        return false;
    }
    if (platform::ConnectPipe(path, platform::kPipeBusyWaitMs, b) != platform::ConnectResult::kConnected) {
        return false;
    }
    // The client is there already, so this connect completes at once.
    return listener->Accept(a) == platform::MsgListener::AcceptResult::kAccepted;
#else
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
        return false;
    }
    a = std::make_unique<platform::MsgSocket>(sv[0]);
    b = std::make_unique<platform::MsgSocket>(sv[1]);
    return true;
#endif
}

inline std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A listener whose accepted sockets the test handles itself. Its accept thread ends with it.
class RawServer {
  public:
    explicit RawServer(const std::wstring& pipeName)
        : mListener(platform::MsgListener::Listen(platform::PipePathFromName(pipeName))) {
        if (mListener) {
            mThread = std::thread([this] {
                for (;;) {
                    std::unique_ptr<platform::MsgSocket> socket;
                    auto result = mListener->Accept(socket);
                    if (result == platform::MsgListener::AcceptResult::kAccepted) {
                        std::shared_ptr<platform::MsgSocket> shared(std::move(socket));
                        mAccepted.Update([&](auto& all) { all.push_back(shared); });
                    } else if (result != platform::MsgListener::AcceptResult::kRetry) {
                        return;
                    }
                }
            });
        }
    }
    ~RawServer() {
        if (mListener) {
            mListener->Shutdown();
        }
        if (mThread.joinable()) {
            mThread.join();
        }
    }
    bool Listening() const { return mListener != nullptr; }

    // The n-th accepted socket (from 0), waiting for it; null when it did not come in time.
    std::shared_ptr<platform::MsgSocket> Accepted(size_t n) {
        std::shared_ptr<platform::MsgSocket> out;
        mAccepted.WaitFor([&](const auto& all) { return all.size() > n; });
        mAccepted.Update([&](auto& all) {
            if (all.size() > n) {
                out = all[n];
            }
        });
        return out;
    }

  private:
    std::unique_ptr<platform::MsgListener> mListener;
    GuardedState<std::vector<std::shared_ptr<platform::MsgSocket>>> mAccepted;
    std::thread mThread;
};

}  // namespace testing_support
