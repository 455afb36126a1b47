// Login sessions from systemd-logind (sd-login).
#include <systemd/sd-login.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sessions.h"

namespace platform {
namespace {

// Takes ownership of a string that sd-login allocated.
std::string TakeString(int rc, char* text) {
    std::string out = rc >= 0 && text != nullptr ? std::string(text) : std::string();
    free(text);
    return out;
}

class LogindSource : public SessionSource {
  public:
    std::vector<SessionEntry> List() override {
        std::vector<SessionEntry> out;
        char** ids = nullptr;
        const int count = sd_get_sessions(&ids);
        for (int i = 0; i < count && ids != nullptr; ++i) {
            SessionEntry entry;
            entry.id = ids[i];
            uid_t uid = 0;
            const bool known = sd_session_get_uid(ids[i], &uid) >= 0;
            entry.uid = uid;
            char* text = nullptr;
            int rc = sd_session_get_state(ids[i], &text);
            entry.state = TakeString(rc, text);
            text = nullptr;
            rc = sd_session_get_class(ids[i], &text);
            entry.cls = TakeString(rc, text);
            text = nullptr;
            rc = sd_session_get_seat(ids[i], &text);
            entry.seat = TakeString(rc, text);
            text = nullptr;
            rc = sd_session_get_type(ids[i], &text);
            entry.type = TakeString(rc, text);
            text = nullptr;
            rc = sd_session_get_display(ids[i], &text);
            entry.display = TakeString(rc, text);
            free(ids[i]);
            if (known) {
                out.push_back(std::move(entry));
            }
        }
        free(ids);
        std::stable_sort(out.begin(), out.end(),
                         [](const SessionEntry& a, const SessionEntry& b) { return SessionIdLess(a.id, b.id); });
        return out;
    }
};

}  // namespace

std::shared_ptr<SessionSource> LogindSessions() {
    return std::make_shared<LogindSource>();
}

}  // namespace platform
