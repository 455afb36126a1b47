// Test only: the fixture of the end-to-end tests through the real module: the five exports of
// liborvane_push.so, the fake account service on the account pipe, the local test cloud behind the long
// connection, and a push client on the push pipe.
//
// Each test binary that uses it lives in a directory of its own: the module reads orvane-push.json and
// config.json beside the host executable, which is the test. The module keeps its pipe server and account
// controller for the life of the process, so each binary holds one test.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#ifdef _WIN32
#include <windows.h>

#include <tlhelp32.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "Sources/PipeFrame.h"
#include "Sources/testing/GuardedState.h"
#include "platform/host_paths.h"
#include "platform/msg_pipe.h"
#include "push/OrvanePushModule.h"
#include "push/PushEndToEndSupport.h"
#include "tools/fake-account-service/FakeAccountService.h"
#include "tools/testcloud/TestCloud.h"

namespace push_e2e {

using orvane::testcloud::TestCloud;
using testing_support::GuardedState;

constexpr size_t kMaxFrameBytes = 17u * 1024 * 1024;

#ifdef _WIN32
inline int ThreadCount() {
    int count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) {
            ++count;
        }
    }
    CloseHandle(snapshot);
    return count;
}
#else
inline int ThreadCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') {
                ++count;
            }
        }
        closedir(dir);
    }
    return count;
}
#endif

// Waits, with a deadline, for a state that no callback announces (a thread count, a flag).
template <class P>
bool WaitUntil(P pred, std::chrono::milliseconds timeout) {
    std::mutex mutex;
    std::condition_variable cv;
    std::unique_lock<std::mutex> lock(mutex);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (cv.wait_until(
                lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) ==
                std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            return pred();
        }
    }
    return true;
}

struct PushFields {
    uint64_t type = 99;
    std::string authorization;
    std::string instructions;
};

class PushClient {
  public:
    bool Connect(std::chrono::milliseconds timeout) {
        const std::string name = std::string("\\\\.\\pipe\\") + kPushPipe;
        const std::string path = platform::PipePathFromName(std::wstring(name.begin(), name.end()));
        return WaitUntil(
            [&] {
                return platform::ConnectPipe(path, platform::kPipeBusyWaitMs, mSocket) ==
                       platform::ConnectResult::kConnected;
            },
            timeout);
    }
    bool Hello() {
        const std::string name = "e2e-client";
        std::string nameFrame = {1, 0, static_cast<char>(name.size()), 0};
        nameFrame += name;
        const std::string hello(4, '\0');  // a data frame holding an empty PushRequest: type 0
        return mSocket->Send(nameFrame.data(), nameFrame.size()) == 0 &&
               mSocket->Send(hello.data(), hello.size()) == 0;
    }
    bool NextPush(PushFields& out, std::chrono::milliseconds timeout) {
        if (!mSocket->WaitReadable(static_cast<int>(timeout.count()))) {
            return false;
        }
        // Whole: a long push may come in pieces.
        std::vector<uint8_t> message;
        if (ReceiveFrame(*mSocket, message, kMaxFrameBytes) != 0 || message.size() < 4 || message[0] != 0) {
            return false;
        }
        std::vector<fake_account::WireField> fields;
        if (!fake_account::ParseWire(std::string(message.begin() + 4, message.end()), fields)) {
            return false;
        }
        out.type = fake_account::VarintField(fields, 1);
        out.authorization = fake_account::StringField(fields, 2);
        out.instructions = fake_account::StringField(fields, 3);
        return true;
    }

  private:
    std::unique_ptr<platform::MsgSocket> mSocket;
};

class PushModuleEndToEnd : public ::testing::Test {
  protected:
    // The connection mode the engine is to settle on: "ws" (plain ws with transport encryption) when both
    // probes pass, "wss" when the plain probe is refused (a hijacked network).
    virtual std::string Mode() const { return "ws"; }

    void SetUp() override {
        mWorkDir = MakeTempDirectory("orvane-e2e-work");
        ASSERT_FALSE(mWorkDir.empty());
#ifndef _WIN32
        // Pipe names are global on Windows; here they live in a directory of the test's own.
        mPipeDir = MakeTempDirectory("orvane-e2e-pipes");
        ASSERT_FALSE(mPipeDir.empty());
        SetVariable("ORVANE_PIPE_DIR", mPipeDir);
#endif
        SetVariable("ORVANE_SESSIONS_FILE", WriteNoSessions(mWorkDir));
        std::filesystem::current_path(mWorkDir);  // data.json goes here

        std::string error;
        mCloud = TestCloud::start({}, &error);
        ASSERT_TRUE(mCloud) << error;
        ASSERT_TRUE(SettleOn(*mCloud, Mode()));
        mHostDir = platform::GetHostDirectory();
        ASSERT_TRUE(PrepareHostDirectory(*mCloud, mHostDir));

        mService = std::make_unique<fake_account::FakeAccountService>();
        ASSERT_TRUE(mService->Start());
        mService->SetLoggedOn(true);
        fake_account::AuthInfoAnswer auth;
        auth.accessToken = mAccessToken;
        auth.deviceId = "dev-e2e";
        auth.expiresIn = 7200;
        mService->SetAuthInfo(auth);
    }
    void TearDown() override {
        mService.reset();
        mCloud.reset();
        RemoveHostFiles(mHostDir);
    }

    // The callables share what they fill, so a module thread still inside one after Uninit (a message copied
    // before the clear) or a later start never reaches a finished fixture.
    void Init() {
        InitOrvanePushModule([messages = mMessages](const wchar_t* text, int level) {
            EXPECT_EQ(level, 0);
            const std::wstring wide(text);
            messages->Update(
                [&](std::vector<std::string>& all) { all.emplace_back(wide.begin(), wide.end()); });
        });
        RegisterAccountConnectCallback([starts = mStarts] { starts->Update([](int& n) { ++n; }); });
    }
    bool WaitStarts(int n) {
        return mStarts->WaitFor([n](int s) { return s >= n; }, kStartWait);
    }
    // The cloud sends one push on the newest long connection; the client must receive it whole.
    void PushAndReceive(PushClient& client, const std::string& id, const std::string& text = std::string()) {
        const Json::Value instructions = ToastInstructions(text.empty() ? "hello " + id : text);
        const int64_t since = mCloud->lastSeq();
        ASSERT_TRUE(mCloud->sendJson(PushMessage(id, instructions)));

        PushFields fields;
        ASSERT_TRUE(client.NextPush(fields, kFrameWait));
        EXPECT_EQ(fields.type, 1u);
        EXPECT_TRUE(fields.instructions == Styled(instructions))
            << fields.instructions.size() << " bytes, " << Styled(instructions).size() << " sent";
        EXPECT_NE(fields.authorization.find(mAccessToken), std::string::npos)
            << "the engine's authorisation value carries the sign-in's token";
        EXPECT_EQ(fields.instructions.find("meta-"), std::string::npos) << "msg_meta is not forwarded";
        ExpectAcknowledged(*mCloud, since, id);
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : mMessages->Get()) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }

    // The access token of every sign-in.
    std::string mAccessToken = "AT-e2e-0001";
    std::string mPipeDir;
    std::string mWorkDir;
    std::string mHostDir;
    std::unique_ptr<TestCloud> mCloud;
    std::unique_ptr<fake_account::FakeAccountService> mService;
    std::shared_ptr<GuardedState<std::vector<std::string>>> mMessages =
        std::make_shared<GuardedState<std::vector<std::string>>>();
    std::shared_ptr<GuardedState<int>> mStarts = std::make_shared<GuardedState<int>>();
};

}  // namespace push_e2e
