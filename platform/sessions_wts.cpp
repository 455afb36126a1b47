// Login sessions from the terminal services (WTSEnumerateSessionsW).
#include <windows.h>

#include <wtsapi32.h>

#include <algorithm>
#include <string>

#include "platform/sessions.h"

namespace platform {
namespace {

const char* StateName(WTS_CONNECTSTATE_CLASS state) {
    switch (state) {
        case WTSActive:
            return "active";
        case WTSConnected:
        case WTSDisconnected:
            return "online";
        default:
            return "closing";
    }
}

class WtsSource : public SessionSource {
  public:
    std::vector<SessionEntry> List() override {
        std::vector<SessionEntry> out;
        WTS_SESSION_INFOW* info = nullptr;
        DWORD count = 0;
        if (!WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &info, &count)) {
            return out;
        }
        for (DWORD i = 0; i < count; ++i) {
            SessionEntry entry;
            entry.id = std::to_string(info[i].SessionId);
            entry.state = StateName(info[i].State);
            entry.cls = info[i].SessionId == 0 ? "background" : "user";  // session 0 holds services only
            out.push_back(std::move(entry));
        }
        WTSFreeMemory(info);
        std::stable_sort(out.begin(), out.end(),
                         [](const SessionEntry& a, const SessionEntry& b) { return SessionIdLess(a.id, b.id); });
        return out;
    }
};

}  // namespace

std::shared_ptr<SessionSource> WtsSessions() {
    return std::make_shared<WtsSource>();
}

}  // namespace platform
