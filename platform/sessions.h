// Login sessions of the machine: who is logged on, in which state, with which display.
//
// Two sources give the same list: systemd-logind through sd-login, and a JSON file that tests and the
// end-to-end demo use instead (selected by the environment variable ORVANE_SESSIONS_FILE, see
// DefaultSessions).
//
// Session file format: one JSON array of objects, one per session, for example
//
//   [
//     {"id": "2", "uid": 1000, "state": "active", "class": "user", "seat": "seat0", "type": "x11",
//      "display": ":0"},
//     {"id": "c1", "uid": 65534, "state": "online", "class": "user"}
//   ]
//
//   id       string, required: the session id
//   uid      unsigned integer, required: the session's user
//   state    string: "active", "online" or "closing" (as logind reports it)
//   class    string: "user", "greeter", "lock-screen", "background", ...
//   seat, type, display   strings: the seat, the session type ("x11", "wayland", "tty", ...) and the X11
//   display
//
// An entry without a string id or a valid uid is skipped; a missing string member is empty. A file that is
// missing or is not a JSON array gives no sessions. The file is read again on every List(), so tests may
// rewrite it.
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

#ifdef _WIN32
// Windows sessions have no user number; the launcher asks the session for its user's token instead.
using uid_t = uint32_t;
#endif

struct SessionEntry {
    std::string id;
    uid_t uid = 0;
    std::string state;  // "active", "online", "closing"
    std::string cls;    // "user", "greeter", ...
    std::string seat;
    std::string type;     // "x11", "wayland", "tty", ...
    std::string display;  // the X11 display, when the session has one
};

// Thread safety: List() may be called from any thread.
class SessionSource {
  public:
    virtual ~SessionSource() = default;
    // Every current session, in session-id order (SessionIdLess).
    virtual std::vector<SessionEntry> List() = 0;
};

// Natural order of session ids: runs of digits compare by value ("2" < "10"), everything else byte-wise.
bool SessionIdLess(const std::string& a, const std::string& b);

#ifdef _WIN32
// The terminal services' sessions (WTSEnumerateSessionsW): id the session number, state "active" for the
// active one, "online" for a connected or disconnected one; class "user" except for session 0.
std::shared_ptr<SessionSource> WtsSessions();
#else
// systemd-logind's sessions. Without a running logind it simply lists none.
std::shared_ptr<SessionSource> LogindSessions();
#endif
// The sessions listed in a session file (format above).
std::shared_ptr<SessionSource> FileSessions(const std::string& path);
// FileSessions($ORVANE_SESSIONS_FILE) when that variable is set and not empty, else LogindSessions() (on
// Windows WtsSessions()).
// The variable is read once, by this call.
std::shared_ptr<SessionSource> DefaultSessions();

// The first session, in session-id order, of class "user" in state "active".
std::optional<SessionEntry> FirstActiveUserSession(SessionSource& source);
// Whether the user has a login session in state "active" or "online" (any class).
bool HasLoginSession(SessionSource& source, uid_t uid);

}  // namespace platform
