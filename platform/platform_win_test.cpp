// The Windows platform layer's own mechanics, on real named pipes; what Wine cannot show is skipped.
#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "Sources/testing/PipeTestSupport.h"
#include "platform/debug_out.h"
#include "platform/host_paths.h"
#include "platform/msg_pipe.h"
#include "platform/peer_policy.h"
#include "platform/pipe_security.h"

namespace {

using testing_support::RunningUnderWine;
using testing_support::UniquePipeName;

std::wstring DaclOf(HANDLE pipe) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                        &sd) != ERROR_SUCCESS) {
        return L"";
    }
    wchar_t* text = nullptr;
    std::wstring out;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                             &text, nullptr)) {
        out = text;
        LocalFree(text);
    }
    LocalFree(sd);
    return out;
}

TEST(WindowsPipe, InstancesCarryTheRestrictedDacl) {
    const std::string path = platform::PipePathFromName(UniquePipeName("dacl"));
    auto listener = platform::MsgListener::Listen(path);
    ASSERT_TRUE(listener);
    // Read back through a client's handle: the waiting instance's descriptor.
    HANDLE reader = CreateFileW(std::wstring(path.begin(), path.end()).c_str(), GENERIC_READ | READ_CONTROL, 0,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const std::wstring dacl = DaclOf(reader);
    CloseHandle(reader);
    SCOPED_TRACE(std::string(dacl.begin(), dacl.end()));
    // Full control reads back generic (Wine) or mapped (Windows); users read and write without the
    // create-instance right (0x4).
    for (const wchar_t* full : {L";;;SY)", L";;;BA)"}) {
        EXPECT_NE(dacl.find(full), std::wstring::npos);
    }
    EXPECT_NE(dacl.find(L"(A;;0x12019b;;;IU)"), std::wstring::npos);
    EXPECT_EQ(dacl.find(L";;;WD)"), std::wstring::npos);  // nothing for everyone
    EXPECT_EQ(dacl.find(L";;;AN)"), std::wstring::npos);
}

TEST(WindowsPipe, DaclKeepsOutOtherUsers) {
    if (RunningUnderWine()) {
        GTEST_SKIP() << "Wine does not enforce pipe DACLs and runs every process as one user; needs real Windows";
    }
    // On real Windows: a deny-everyone pipe must refuse this process.
    const std::wstring name = UniquePipeName("deny");
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(D;;GA;;;WD)", SDDL_REVISION_1, &sd,
                                                                     nullptr));
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 0, 0, 0, &sa);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    std::unique_ptr<platform::MsgSocket> client;
    EXPECT_EQ(platform::ConnectPipe(platform::PipePathFromName(name), 0, client), platform::ConnectResult::kFailed);
    CloseHandle(server);
    LocalFree(sd);
}

TEST(WindowsPipe, PeersAreKnownByTheirTokenUser) {
    std::unique_ptr<platform::MsgSocket> server, client;
    ASSERT_TRUE(testing_support::MakePipePair(server, client));
    const auto own = platform::ProcessUserSid(GetCurrentProcessId());
    ASSERT_TRUE(own);
    for (platform::MsgSocket* end : {server.get(), client.get()}) {
        const auto peer = end->Peer();
        ASSERT_TRUE(peer);
        EXPECT_EQ(peer->pid, GetCurrentProcessId());
        EXPECT_EQ(peer->sid, *own);
    }
    struct Case {
        std::string sid;
        bool trusted;
    };
    for (const Case& c : std::vector<Case>{{*own, true},
                                           {platform::kLocalSystemSid, true},
                                           {"S-1-5-21-1-2-3-1001", own == std::string("S-1-5-21-1-2-3-1001")},
                                           {"", false}}) {
        SCOPED_TRACE(c.sid);
        EXPECT_EQ(platform::TrustPipeServer(platform::PeerCred{1, c.sid}), c.trusted);
    }
}

TEST(WindowsPipe, LongMessagesComeOutInReadSizedSlicesAndTheEndIsSeen) {
    std::unique_ptr<platform::MsgSocket> server, client;
    ASSERT_TRUE(testing_support::MakePipePair(server, client));
    std::vector<uint8_t> big(platform::kPipeReadBytes + 10, 'x');
    big.back() = 'y';
    std::thread writer([&] { EXPECT_EQ(client->Send(big.data(), big.size()), 0u); });
    std::vector<uint8_t> got;
    ASSERT_EQ(server->Recv(got), 0u);
    EXPECT_EQ(got.size(), platform::kPipeReadBytes);
    ASSERT_EQ(server->Recv(got), 0u);
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(got.back(), 'y');
    writer.join();
    client->Shutdown();
    EXPECT_EQ(server->Recv(got), platform::kErrBrokenPipe);
    EXPECT_EQ(client->Recv(got), platform::kErrInvalidHandle);  // our own stop is never a peer failure
}

TEST(WindowsPipe, ConnectTellsAnAbsentPipeAndRejectsBadNames) {
    std::unique_ptr<platform::MsgSocket> client;
    EXPECT_EQ(platform::ConnectPipe(platform::PipePathFromName(UniquePipeName("none")), 0, client),
              platform::ConnectResult::kAbsent);
    for (const wchar_t* bad : {L"\\\\.\\pipe\\", L"\\\\.\\pipe\\a\\b", L"\\\\.\\pipe\\a b", L"pipe\\x"}) {
        EXPECT_EQ(platform::PipePathFromName(bad), "");
    }
    EXPECT_EQ(platform::PipePathFromName(L"\\\\.\\pipe\\a.b_c-1"), "\\\\.\\pipe\\a.b_c-1");
}

TEST(WindowsHost, ModulePathAndDirectory) {
    const std::string exe = platform::HostExecutablePath();
    ASSERT_GT(exe.size(), 4u);
    EXPECT_EQ(exe.substr(exe.size() - 4), ".exe");
    EXPECT_EQ(platform::GetHostDirectory(), exe.substr(0, exe.find_last_of('\\')));
    EXPECT_FALSE(platform::CurrentDirectory().empty());
    struct Case {
        const char* path;
        const char* dir;
    };
    for (const Case& c : {Case{"C:\\a\\b.exe", "C:\\a"}, Case{"Z:/x/y", "Z:/x"}, Case{"plain", "plain"}}) {
        EXPECT_EQ(platform::DirectoryOfPath(c.path), c.dir);
    }
}

TEST(WindowsHost, DebugOutputLinesReachTheSink) {
    std::vector<std::string> lines;
    platform::SetDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    platform::DebugOutput("====> one");
    platform::DebugOutput("====> two\n");
    platform::SetDebugOutputSink(nullptr);
    platform::DebugOutput("====> to the debugger");  // must not fail without a debugger
    EXPECT_EQ(lines, (std::vector<std::string>{"====> one\n", "====> two\n"}));
}

}  // namespace
