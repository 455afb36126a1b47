#include "platform/user_launch.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

// Where the exec status travels in the grandchild: the first descriptor after the standard streams.
constexpr int kStatusFd = 3;
// User entries larger than this are not read.
constexpr size_t kMaxPasswdBufferBytes = 1 << 20;
// More supplementary groups than this are not asked for.
constexpr int kMaxGroups = 65536;
// The grandchild's exit code when it could not exec; nobody waits for it, but it is not 0.
constexpr int kExecFailedExitCode = 127;

bool IsDirectoryOwnedBy(const std::string& path, uid_t uid) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

bool IsSocketOwnedBy(const std::string& path, uid_t uid) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == uid;
}

std::vector<gid_t> SupplementaryGroups(const char* name, gid_t gid) {
    int count = 32;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    for (;;) {
        int asked = static_cast<int>(groups.size());
        count = asked;
        if (getgrouplist(name, gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(count));
            return groups;
        }
        // count now holds the number needed (glibc); grow at least twofold in case another library does not.
        if (asked >= kMaxGroups) {
            return {gid};
        }
        groups.resize(static_cast<size_t>(std::max(count, asked * 2)));
    }
}

// Everything the grandchild needs, made before the fork: between fork and exec nothing may allocate.
struct ExecPlan {
    uid_t uid;
    gid_t gid;
    const std::vector<gid_t>* groups;
    const char* program;
    char* const* argv;
    char* const* envp;
    int maxFd;
};

[[noreturn]] void ReportAndExit(int statusFd, int error) {
    // Best effort: a lost status only makes the parent report success for a program that never ran.
    ssize_t ignored = write(statusFd, &error, sizeof error);
    (void)ignored;
    _exit(kExecFailedExitCode);
}

// Runs in the grandchild: async-signal-safe calls only. The identity changes are made as raw system calls,
// which in this single-threaded child change the whole process, without the C library's cross-thread
// machinery.
[[noreturn]] void ExecAsUser(const ExecPlan& plan, int statusWriteFd) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        sigaction(sig, &dfl, nullptr);  // SIGKILL, SIGSTOP and the library's own refuse harmlessly
    }

    // The status descriptor may sit on 0-2 if the caller had closed its standard streams: move it up first.
    int status = fcntl(statusWriteFd, F_DUPFD_CLOEXEC, kStatusFd);
    if (status < 0) {
        ReportAndExit(statusWriteFd, errno);
    }
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull < 0) {
        ReportAndExit(status, errno);
    }
    for (int fd = 0; fd <= 2; ++fd) {
        if (devNull != fd && dup2(devNull, fd) < 0) {
            ReportAndExit(status, errno);
        }
    }
    if (status != kStatusFd) {
        if (dup3(status, kStatusFd, O_CLOEXEC) < 0) {
            ReportAndExit(status, errno);
        }
        status = kStatusFd;
    }
    if (close_range(kStatusFd + 1, ~0U, 0) != 0) {
        for (int fd = kStatusFd + 1; fd < plan.maxFd; ++fd) {
            close(fd);
        }
    }

    if (syscall(SYS_setgroups, plan.groups->size(), plan.groups->data()) != 0 ||
        syscall(SYS_setresgid, plan.gid, plan.gid, plan.gid) != 0 ||
        syscall(SYS_setresuid, plan.uid, plan.uid, plan.uid) != 0) {
        ReportAndExit(status, errno);
    }
    execve(plan.program, plan.argv, plan.envp);
    ReportAndExit(status, errno);
}

std::vector<char*> PointersOf(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

UserToken UserTokenForSession(const SessionEntry& session) {
    UserToken token;
    token.uid = session.uid;

    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    for (;;) {
        const int rc = getpwuid_r(session.uid, &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < kMaxPasswdBufferBytes) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0) {
            found = nullptr;
        }
        break;
    }
    if (found == nullptr) {
        // The program is still started, but with nothing it could mistake for its user's or ours.
        token.environment.push_back(std::string("PATH=") + kLaunchPath);
        return token;
    }

    token.gid = entry.pw_gid;
    token.groups = SupplementaryGroups(entry.pw_name, entry.pw_gid);
    const std::string name = entry.pw_name;
    const std::string shell =
        entry.pw_shell != nullptr && entry.pw_shell[0] != '\0' ? entry.pw_shell : "/bin/sh";
    std::vector<std::string>& env = token.environment;
    env.push_back("HOME=" + std::string(entry.pw_dir != nullptr ? entry.pw_dir : "/"));
    env.push_back("USER=" + name);
    env.push_back("LOGNAME=" + name);
    env.push_back("SHELL=" + shell);
    env.push_back(std::string("PATH=") + kLaunchPath);
    const std::string runtimeDir = "/run/user/" + std::to_string(session.uid);
    if (IsDirectoryOwnedBy(runtimeDir, session.uid)) {
        env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
        if (IsSocketOwnedBy(runtimeDir + "/bus", session.uid)) {
            env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtimeDir + "/bus");
        }
    }
    if (!session.id.empty()) {
        env.push_back("XDG_SESSION_ID=" + session.id);
    }
    if (!session.type.empty()) {
        env.push_back("XDG_SESSION_TYPE=" + session.type);
    }
    if (!session.seat.empty()) {
        env.push_back("XDG_SEAT=" + session.seat);
    }
    if (!session.display.empty()) {
        env.push_back("DISPLAY=" + session.display);
    }
    return token;
}

std::optional<UserToken> GetActiveSessionUserToken(SessionSource& sessions) {
    const std::optional<SessionEntry> session = FirstActiveUserSession(sessions);
    if (!session) {
        return std::nullopt;
    }
    return UserTokenForSession(*session);
}

bool LaunchAsUser(const UserToken& token, const std::string& program, const std::vector<std::string>& args) {
    // Only root can become another user, and an empty path names no program.
    if (program.empty() || geteuid() != 0) {
        return false;
    }
    std::vector<std::string> argvTexts;
    argvTexts.reserve(args.size() + 1);
    argvTexts.push_back(program);
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = token.environment;
    std::vector<char*> argv = PointersOf(argvTexts);
    std::vector<char*> envp = PointersOf(envTexts);
    const long openMax = sysconf(_SC_OPEN_MAX);

    ExecPlan plan{};
    plan.uid = token.uid;
    plan.gid = token.gid;
    plan.groups = &token.groups;
    plan.program = argvTexts.front().c_str();
    plan.argv = argv.data();
    plan.envp = envp.data();
    plan.maxFd = openMax > 0 && openMax < (1 << 20) ? static_cast<int>(openMax) : (1 << 16);

    int statusPipe[2];
    if (pipe2(statusPipe, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(statusPipe[0]);
        close(statusPipe[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child: a session of its own, one more fork, and gone, so that init adopts the
        // program and reaps it.
        setsid();
        const pid_t grandchild = _Fork();
        if (grandchild == 0) {
            ExecAsUser(plan, statusPipe[1]);
        }
        if (grandchild < 0) {
            ReportAndExit(statusPipe[1], errno);
        }
        _exit(0);
    }

    close(statusPipe[1]);
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // End of file without a status: the exec succeeded (the descriptor closed on exec).
    int error = 0;
    size_t got = 0;
    bool endOfFile = false;
    while (got < sizeof error) {
        const ssize_t n = read(statusPipe[0], reinterpret_cast<char*>(&error) + got, sizeof error - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        endOfFile = n == 0;
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    close(statusPipe[0]);
    return endOfFile && got == 0;
}

bool CreateProcessInActiveSession(const std::string& program, const std::vector<std::string>& args,
                                  SessionSource& sessions) {
    const std::optional<UserToken> token = GetActiveSessionUserToken(sessions);
    if (!token) {
        return false;
    }
    return LaunchAsUser(*token, program, args);
}

bool CreateProcessInActiveSession(const std::string& program, const std::vector<std::string>& args) {
    const std::shared_ptr<SessionSource> sessions = DefaultSessions();
    return sessions && CreateProcessInActiveSession(program, args, *sessions);
}

}  // namespace platform
