// Starting a program as the user of the first active login session, with that user's own environment: how
// the push host, a root service, brings up the client application on the user's desktop.
//
// The program runs as the session user (uid, primary group and supplementary groups of the user's entry),
// in the caller's current directory, with standard input, output and error on /dev/null, no other
// descriptor inherited, signal mask and dispositions reset, and in a session of its own. It is not waited
// for: it is started as a grandchild that is handed to init at once, so no zombie is left behind.
//
// Nothing here logs; failures show only in the results. No state is kept; every function may be called from
// any thread.
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sessions.h"

namespace platform {

#ifdef _WIN32
// On Windows: the active session's user token (WTSQueryUserToken, duplicated as a primary token), that user's
// environment block (CreateEnvironmentBlock, nothing of the caller's) and CreateProcessAsUserW on the user's
// desktop, no handles inherited, in the caller's current directory (user_launch_win.cpp).
struct UserToken {
    std::shared_ptr<void> token;           // a primary token; closed with the last copy
    std::vector<std::string> environment;  // "NAME=value", UTF-8
};

// A token and environment from a primary token this takes ownership of; none when token is null.
std::optional<UserToken> UserTokenFromHandle(void* primaryToken);
// The command line that the C runtime splits back into program and args.
std::wstring BuildCommandLine(const std::string& program, const std::vector<std::string>& args);

std::optional<UserToken> GetActiveSessionUserToken(SessionSource& sessions);
// Starts program as the token's user. When process is given it receives the process handle, which the caller
// closes (tests wait on it); otherwise the program is not waited for.
bool LaunchAsUser(const UserToken& token, const std::string& program, const std::vector<std::string>& args,
                  void** process = nullptr);
#else
// The group a user without a readable user entry gets: the kernel's overflow group, which owns nothing.
constexpr gid_t kUnknownUserGid = 65534;
// The search path every launched program gets.
constexpr const char kLaunchPath[] = "/usr/local/bin:/usr/bin:/bin";

// Who a launched program runs as, and with which environment.
struct UserToken {
    uid_t uid = 0;
    gid_t gid = kUnknownUserGid;
    std::vector<gid_t> groups;             // supplementary groups
    std::vector<std::string> environment;  // "NAME=value"
};

// The token of a session's user. From the user's entry: the primary group, the supplementary groups
// (getgrouplist) and the environment HOME, USER, LOGNAME, SHELL, PATH, then XDG_RUNTIME_DIR and
// DBUS_SESSION_BUS_ADDRESS when the user's runtime directory (and its bus) exist, then the session's
// XDG_SESSION_ID, XDG_SESSION_TYPE, XDG_SEAT and DISPLAY when known. Without a readable entry: group
// kUnknownUserGid, no supplementary groups and PATH alone. Never anything of the calling process's
// environment.
UserToken UserTokenForSession(const SessionEntry& session);

// The token of the first active user session's user (FirstActiveUserSession); none when no session is
// active.
std::optional<UserToken> GetActiveSessionUserToken(SessionSource& sessions);

// Starts program (argv[0] = program, then args) as the token's user, as described above. True once the
// program has been executed; false when it could not be (not root, empty program, no such program, a
// failed fork or identity change). Returns only after the exec has succeeded or failed.
bool LaunchAsUser(const UserToken& token, const std::string& program, const std::vector<std::string>& args);
#endif

// LaunchAsUser with the token of the first active user session; false, and nothing started, when no session
// is active.
bool CreateProcessInActiveSession(const std::string& program, const std::vector<std::string>& args,
                                  SessionSource& sessions);
// The same over DefaultSessions().
bool CreateProcessInActiveSession(const std::string& program, const std::vector<std::string>& args);

}  // namespace platform
