#include "platform/user_launch.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr uid_t kNobodyUid = 65534;
constexpr int kRecordWaitMs = 20000;

class ListedSessions : public SessionSource {
  public:
    explicit ListedSessions(std::vector<SessionEntry> entries) : mEntries(std::move(entries)) {}
    std::vector<SessionEntry> List() override { return mEntries; }

  private:
    std::vector<SessionEntry> mEntries;
};

SessionEntry Session(std::string id, uid_t uid, std::string state, std::string cls) {
    SessionEntry e;
    e.id = std::move(id);
    e.uid = uid;
    e.state = std::move(state);
    e.cls = std::move(cls);
    return e;
}

std::vector<gid_t> GroupsOf(const char* name, gid_t gid) {
    int count = 256;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    EXPECT_GE(getgrouplist(name, gid, groups.data(), &count), 0);
    groups.resize(static_cast<size_t>(std::max(count, 0)));
    return groups;
}

// The runtime-directory variables the launcher adds when the machine has them for the user.
std::set<std::string> RuntimeVariables(uid_t uid) {
    std::set<std::string> vars;
    const std::string dir = "/run/user/" + std::to_string(uid);
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid) {
        vars.insert("XDG_RUNTIME_DIR=" + dir);
        if (stat((dir + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == uid) {
            vars.insert("DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir + "/bus");
        }
    }
    return vars;
}

TEST(UserToken, CarriesTheUsersOwnIdentityAndEnvironment) {
    SessionEntry session = Session("c1", kNobodyUid, "active", "user");
    session.seat = "seat0";
    session.type = "x11";
    session.display = ":7";
    const UserToken token = UserTokenForSession(session);
    const passwd* nobody = getpwuid(kNobodyUid);
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(token.uid, kNobodyUid);
    EXPECT_EQ(token.gid, nobody->pw_gid);
    EXPECT_EQ(token.groups, GroupsOf(nobody->pw_name, nobody->pw_gid));
    std::set<std::string> expected = {
        std::string("HOME=") + nobody->pw_dir,
        std::string("USER=") + nobody->pw_name,
        std::string("LOGNAME=") + nobody->pw_name,
        std::string("SHELL=") + nobody->pw_shell,
        std::string("PATH=") + kLaunchPath,
        "XDG_SESSION_ID=c1",
        "XDG_SESSION_TYPE=x11",
        "XDG_SEAT=seat0",
        "DISPLAY=:7",
    };
    const std::set<std::string> runtime = RuntimeVariables(kNobodyUid);
    expected.insert(runtime.begin(), runtime.end());
    EXPECT_EQ(std::set<std::string>(token.environment.begin(), token.environment.end()), expected);
    EXPECT_EQ(token.environment.size(), expected.size());
}

TEST(UserToken, UserWithoutEntryGetsPathOnlyAndNoGroups) {
    constexpr uid_t kUnlistedUid = 3999999;
    ASSERT_EQ(getpwuid(kUnlistedUid), nullptr);
    SessionEntry session = Session("4", kUnlistedUid, "active", "user");
    session.display = ":0";
    const UserToken token = UserTokenForSession(session);
    EXPECT_EQ(token.uid, kUnlistedUid);
    EXPECT_EQ(token.gid, kUnknownUserGid);
    EXPECT_TRUE(token.groups.empty());
    EXPECT_EQ(token.environment, (std::vector<std::string>{std::string("PATH=") + kLaunchPath}));
}

TEST(UserToken, FirstActiveUserSessionDecides) {
    struct Case {
        const char* what;
        std::vector<SessionEntry> sessions;
        std::optional<uid_t> uid;
    };
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"only online, greeter and closing",
         {Session("1", 0, "online", "user"), Session("2", 0, "active", "greeter"),
          Session("3", kNobodyUid, "closing", "user")},
         std::nullopt},
        {"first active user session wins",
         {Session("1", 0, "online", "user"), Session("2", kNobodyUid, "active", "user"),
          Session("3", 0, "active", "user")},
         kNobodyUid},
    };
    for (const Case& c : cases) {
        ListedSessions sessions(c.sessions);
        const std::optional<UserToken> token = GetActiveSessionUserToken(sessions);
        ASSERT_EQ(token.has_value(), c.uid.has_value()) << c.what;
        if (token) {
            EXPECT_EQ(token->uid, *c.uid) << c.what;
        }
    }
}

// What the probe program recorded about itself.
struct ProbeRecord {
    std::multimap<std::string, std::string> values;

    std::string One(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string("<none>") : it->second;
    }
    std::vector<std::string> All(const std::string& key) const {
        std::vector<std::string> out;
        auto range = values.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) {
            out.push_back(it->second);
        }
        return out;
    }
};

// Runs as root: a temp tree readable by "nobody", holding the probe as the client program (in a directory
// whose name has a space), a working directory, a FIFO for the record and a session file.
class LaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "starting a program as another user needs root";
        }
        char tmpl[] = "/tmp/orvane-launch-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mRoot = tmpl;
        ASSERT_EQ(chmod(mRoot.c_str(), 0755), 0);
        mHostDir = mRoot + "/host dir";
        mWorkDir = mRoot + "/work";
        ASSERT_EQ(mkdir(mHostDir.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(mWorkDir.c_str(), 0755), 0);
        mProgram = mHostDir + "/OrvanePushManager";
        std::filesystem::copy_file(ORVANE_LAUNCH_PROBE, mProgram);
        ASSERT_EQ(chmod(mProgram.c_str(), 0755), 0);
        mFifo = mRoot + "/record";
        ASSERT_EQ(mkfifo(mFifo.c_str(), 0666), 0);
        ASSERT_EQ(chmod(mFifo.c_str(), 0666), 0);
        mSessionsFile = mRoot + "/sessions.json";
        setenv("ORVANE_SESSIONS_FILE", mSessionsFile.c_str(), 1);
        setenv("ORVANE_LAUNCH_TEST_MARKER", "service-only", 1);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        mOldCwd = cwd;
        ASSERT_EQ(chdir(mWorkDir.c_str()), 0);
        // A descriptor without close-on-exec, which the launched program must not inherit.
        mLeakFd = open("/dev/zero", O_RDONLY);
        ASSERT_GE(mLeakFd, 0);
    }
    void TearDown() override {
        if (mRoot.empty()) {
            return;
        }
        if (mRecordFd >= 0) {
            close(mRecordFd);
        }
        if (mLeakFd >= 0) {
            close(mLeakFd);
        }
        if (!mOldCwd.empty()) {
            EXPECT_EQ(chdir(mOldCwd.c_str()), 0);
        }
        unsetenv("ORVANE_SESSIONS_FILE");
        unsetenv("ORVANE_LAUNCH_TEST_MARKER");
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    void WriteSessions(const std::string& json) { std::ofstream(mSessionsFile, std::ios::trunc) << json; }

    // Before each launch: a fresh reader, so that the probe finds one and its end of file is its own.
    // Close-on-exec like every descriptor of the module.
    void OpenRecord() {
        if (mRecordFd >= 0) {
            close(mRecordFd);
        }
        mRecordFd = open(mFifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(mRecordFd, 0);
    }

    // The probe's record: everything it wrote until it closed the FIFO.
    bool ReadRecord(ProbeRecord& record) {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRecordWaitMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd p{mRecordFd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(mRecordFd, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n == 0) {
                break;  // the probe closed its end
            }
            if (errno != EAGAIN && errno != EINTR) {
                return false;
            }
        }
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string line = text.substr(start, end - start);
            const size_t eq = line.find('=');
            if (eq != std::string::npos) {
                record.values.emplace(line.substr(0, eq), line.substr(eq + 1));
            }
            start = end + 1;
        }
        return true;
    }

    static bool NoChildLeft() {
        errno = 0;
        return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
    }

    std::string mRoot, mHostDir, mWorkDir, mProgram, mFifo, mSessionsFile, mOldCwd;
    int mRecordFd = -1;
    int mLeakFd = -1;
};

constexpr char kNobodyActive[] = R"([
  {"id": "1", "uid": 0, "state": "online", "class": "user"},
  {"id": "2", "uid": 0, "state": "active", "class": "greeter"},
  {"id": "c1", "uid": 65534, "state": "active", "class": "user", "seat": "seat0", "type": "x11",
   "display": ":7"}
])";

TEST_F(LaunchTest, RunsAsTheSessionUserInTheCallersDirectoryWithNothingInherited) {
    struct Case {
        const char* what;
        bool closeStdin;  // the status pipe then lands on descriptor 0
    };
    for (const Case& c : {Case{"standard streams open", false}, Case{"standard input closed", true}}) {
        SCOPED_TRACE(c.what);
        WriteSessions(kNobodyActive);
        OpenRecord();
        int savedStdin = -1;
        if (c.closeStdin) {
            savedStdin = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 10);
            ASSERT_GE(savedStdin, 0);
            close(STDIN_FILENO);
        }
        const bool started = CreateProcessInActiveSession(mProgram, {"--Launcher", mFifo});
        if (savedStdin >= 0) {
            dup2(savedStdin, STDIN_FILENO);
            close(savedStdin);
        }
        ASSERT_TRUE(started);
        ProbeRecord record;
        ASSERT_TRUE(ReadRecord(record));

        const passwd* nobody = getpwuid(kNobodyUid);
        ASSERT_NE(nobody, nullptr);
        const std::string gid = std::to_string(nobody->pw_gid);
        EXPECT_EQ(record.One("uid"), "65534");
        EXPECT_EQ(record.One("euid"), "65534");
        EXPECT_EQ(record.One("gid"), gid);
        EXPECT_EQ(record.One("egid"), gid);
        std::set<std::string> expectedGroups;
        for (gid_t g : GroupsOf(nobody->pw_name, nobody->pw_gid)) {
            expectedGroups.insert(std::to_string(g));
        }
        const std::vector<std::string> groups = record.All("group");
        EXPECT_EQ(std::set<std::string>(groups.begin(), groups.end()), expectedGroups);
        EXPECT_EQ(record.One("cwd"), mWorkDir);
        EXPECT_NE(record.One("ppid"), std::to_string(getpid()));
        EXPECT_EQ(record.All("arg"), (std::vector<std::string>{mProgram, "--Launcher", mFifo}));

        std::set<std::string> expectedEnv = {
            std::string("HOME=") + nobody->pw_dir,
            std::string("USER=") + nobody->pw_name,
            std::string("LOGNAME=") + nobody->pw_name,
            std::string("SHELL=") + nobody->pw_shell,
            std::string("PATH=") + kLaunchPath,
            "XDG_SESSION_ID=c1",
            "XDG_SESSION_TYPE=x11",
            "XDG_SEAT=seat0",
            "DISPLAY=:7",
        };
        const std::set<std::string> runtime = RuntimeVariables(kNobodyUid);
        expectedEnv.insert(runtime.begin(), runtime.end());
        const std::vector<std::string> env = record.All("env");
        EXPECT_EQ(std::set<std::string>(env.begin(), env.end()), expectedEnv);  // no marker of ours

        EXPECT_EQ(record.All("fd"), (std::vector<std::string>{"0:/dev/null", "1:/dev/null", "2:/dev/null"}));
        EXPECT_TRUE(NoChildLeft());
    }
}

TEST_F(LaunchTest, NothingStartsWithoutAnActiveUserSession) {
    const char* const lists[] = {
        "[]",
        R"([{"id": "1", "uid": 65534, "state": "online", "class": "user"},
            {"id": "2", "uid": 65534, "state": "active", "class": "greeter"},
            {"id": "3", "uid": 65534, "state": "closing", "class": "user"}])",
        "not json",
    };
    for (const char* list : lists) {
        WriteSessions(list);
        EXPECT_FALSE(CreateProcessInActiveSession(mProgram, {"--Launcher", mFifo})) << list;
        EXPECT_TRUE(NoChildLeft());
    }
    unlink(mSessionsFile.c_str());
    EXPECT_FALSE(CreateProcessInActiveSession(mProgram, {"--Launcher", mFifo}));
}

TEST_F(LaunchTest, ProgramsThatCannotRunAreReportedAsNotStarted) {
    WriteSessions(kNobodyActive);
    const std::string rootOnly = mHostDir + "/root-only";
    std::filesystem::copy_file(ORVANE_LAUNCH_PROBE, rootOnly);
    ASSERT_EQ(chmod(rootOnly.c_str(), 0700), 0);  // runnable by root, not by the session user
    const std::string notExecutable = mHostDir + "/plain-file";
    std::ofstream(notExecutable) << "data";
    ASSERT_EQ(chmod(notExecutable.c_str(), 0644), 0);
    for (const std::string& program : {std::string(), mHostDir + "/missing", notExecutable, rootOnly}) {
        EXPECT_FALSE(CreateProcessInActiveSession(program, {"--Launcher", mFifo})) << program;
        EXPECT_TRUE(NoChildLeft()) << program;
    }
}

}  // namespace
}  // namespace platform
