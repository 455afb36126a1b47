// The Windows launcher's mechanics: command line, environment block, exit code; the session token through a
// fake session list.
#include <windows.h>

#include <shellapi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Sources/testing/PipeTestSupport.h"
#include "platform/user_launch.h"

namespace {

using testing_support::RunningUnderWine;

class ListedSessions : public platform::SessionSource {
  public:
    explicit ListedSessions(std::vector<platform::SessionEntry> list) : mList(std::move(list)) {}
    std::vector<platform::SessionEntry> List() override { return mList; }

  private:
    std::vector<platform::SessionEntry> mList;
};

std::vector<std::string> SplitBack(const std::wstring& line) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(line.c_str(), &argc);
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i) {
        std::wstring w(argv[i]);
        out.emplace_back(w.begin(), w.end());
    }
    LocalFree(argv);
    return out;
}

TEST(WindowsLaunch, CommandLinesSplitBackIntoTheArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"C:\\dir with space\\client.exe", "--Launcher"},
        {"client.exe", "", "two words", "tab\there"},
        {"client.exe", "say \"hi\"", "ends with\\", "C:\\x\\", "\\\\\"", "a\\\\b"},
    };
    for (const auto& argv : cases) {
        const std::vector<std::string> args(argv.begin() + 1, argv.end());
        EXPECT_EQ(SplitBack(platform::BuildCommandLine(argv[0], args)), argv);
    }
}

std::optional<platform::UserToken> OwnToken() {
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own)) {
        return std::nullopt;
    }
    HANDLE primary = nullptr;
    const BOOL ok = DuplicateTokenEx(own, MAXIMUM_ALLOWED, nullptr, SecurityIdentification, TokenPrimary, &primary);
    CloseHandle(own);
    return ok ? platform::UserTokenFromHandle(primary) : std::nullopt;
}

TEST(WindowsLaunch, TheProgramGetsItsArgumentsAndTheUsersEnvironmentOnly) {
    SetEnvironmentVariableW(L"ORVANE_LAUNCH_MARKER", L"caller");  // must not reach the program
    const std::optional<platform::UserToken> token = OwnToken();
    ASSERT_TRUE(token);
    ASSERT_FALSE(token->environment.empty());
    for (const std::string& entry : token->environment) {
        EXPECT_NE(entry.rfind("ORVANE_LAUNCH_MARKER=", 0), 0u);
    }
    testing_support::ScopedPipeDir dir;
    const std::string record = dir.Path() + "\\record.txt";
    const std::vector<std::string> args = {"--Launcher", "two words", "say \"hi\"", "", record};
    void* process = nullptr;
    ASSERT_TRUE(platform::LaunchAsUser(*token, ORVANE_LAUNCH_PROBE, args, &process));
    ASSERT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(process, &code));
    CloseHandle(process);
    EXPECT_EQ(code, 7u);

    std::ifstream in(record);
    std::vector<std::string> gotArgs, gotEnv;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("arg=", 0) == 0) {
            gotArgs.push_back(line.substr(4));
        } else if (line.rfind("env=", 0) == 0) {
            gotEnv.push_back(line.substr(4));
        }
    }
    EXPECT_EQ(gotArgs, std::vector<std::string>(args.begin(), args.end() - 1));
    // The block as given; the system adds SystemRoot and SystemDrive to every process.
    for (const std::string& entry : token->environment) {
        EXPECT_NE(std::find(gotEnv.begin(), gotEnv.end(), entry), gotEnv.end()) << entry;
    }
    for (const std::string& entry : gotEnv) {
        EXPECT_NE(entry.rfind("ORVANE_LAUNCH_MARKER=", 0), 0u);
    }
}

TEST(WindowsLaunch, FailuresStartNothing) {
    const std::optional<platform::UserToken> token = OwnToken();
    ASSERT_TRUE(token);
    EXPECT_FALSE(platform::LaunchAsUser(*token, "", {}));
    EXPECT_FALSE(platform::LaunchAsUser(*token, "C:\\no\\such\\client.exe", {"--Launcher"}));
    EXPECT_FALSE(platform::LaunchAsUser(platform::UserToken{}, ORVANE_LAUNCH_PROBE, {}));
}

TEST(WindowsLaunch, TheTokenComesFromTheFirstActiveUserSession) {
    struct Case {
        const char* what;
        std::vector<platform::SessionEntry> sessions;
        bool token;
    };
    platform::SessionEntry active{"1", 0, "active", "user", "", "", ""};
    platform::SessionEntry services{"0", 0, "active", "background", "", "", ""};
    platform::SessionEntry badId{"console", 0, "active", "user", "", "", ""};
    platform::SessionEntry online{"2", 0, "online", "user", "", "", ""};
    const std::vector<Case> cases = {
        {"no session", {}, false},
        {"services only", {services}, false},
        {"not active", {online}, false},
        {"not a session number", {badId}, false},
        {"active user session", {services, active}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListedSessions source(c.sessions);
        if (c.token && !RunningUnderWine()) {
            GTEST_SKIP() << "a session user's token needs a service's privilege on real Windows";
        }
        EXPECT_EQ(platform::GetActiveSessionUserToken(source).has_value(), c.token);
    }
}

}  // namespace
