// Fixtures for tests that talk over real pipe sockets: a private pipe directory, unique pipe names, the
// framework's diagnostic output, bounded receives on raw sockets, and a raw listener for tests that play the
// server by hand.
#pragma once

#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

// `\\.\pipe\NAME` with a NAME no other test of this process uses.
inline std::wstring UniquePipeName(const char* stem) {
    static std::atomic<int> counter{0};
    const std::string name =
        std::string(stem) + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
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
    pollfd p{socket.Fd(), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) != 1) {
        return kRecvTimedOut;
    }
    return socket.Recv(out);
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
