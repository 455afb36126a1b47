#include "platform/sessions.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "yelm/base/TextUtils.h"

namespace platform {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void SortById(std::vector<SessionEntry>& sessions) {
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const SessionEntry& a, const SessionEntry& b) { return SessionIdLess(a.id, b.id); });
}

std::string StringMember(const Json::Value& object, const char* key) {
    const Json::Value& v = object[key];
    return v.isString() ? v.asString() : std::string();
}

class FileSource : public SessionSource {
  public:
    explicit FileSource(std::string path) : mPath(std::move(path)) {}

    std::vector<SessionEntry> List() override {
        std::ifstream in(mPath, std::ios::binary);
        if (!in) {
            return {};
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value root;
        if (!yelm::TextUtils::parseJson(text, root) || !root.isArray()) {
            return {};
        }
        std::vector<SessionEntry> out;
        for (const Json::Value& item : root) {
            if (!item.isObject() || !item["id"].isString() || !item["uid"].isUInt()) {
                continue;
            }
            const Json::UInt uid = item["uid"].asUInt();
            if (uid > std::numeric_limits<uid_t>::max()) {
                continue;
            }
            SessionEntry entry;
            entry.id = item["id"].asString();
            entry.uid = static_cast<uid_t>(uid);
            entry.state = StringMember(item, "state");
            entry.cls = StringMember(item, "class");
            entry.seat = StringMember(item, "seat");
            entry.type = StringMember(item, "type");
            entry.display = StringMember(item, "display");
            out.push_back(std::move(entry));
        }
        SortById(out);
        return out;
    }

  private:
    const std::string mPath;
};

}  // namespace

bool SessionIdLess(const std::string& a, const std::string& b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t ei = i;
            size_t ej = j;
            while (ei < a.size() && IsDigit(a[ei])) {
                ++ei;
            }
            while (ej < b.size() && IsDigit(b[ej])) {
                ++ej;
            }
            // Compare the runs by value: skip leading zeros, then the longer run is larger.
            size_t si = i;
            size_t sj = j;
            while (si + 1 < ei && a[si] == '0') {
                ++si;
            }
            while (sj + 1 < ej && b[sj] == '0') {
                ++sj;
            }
            if (ei - si != ej - sj) {
                return ei - si < ej - sj;
            }
            const int cmp = a.compare(si, ei - si, b, sj, ej - sj);
            if (cmp != 0) {
                return cmp < 0;
            }
            if (ei - i != ej - j) {
                return ei - i < ej - j;  // "01" after "1": keeps the order total
            }
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        }
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

std::shared_ptr<SessionSource> FileSessions(const std::string& path) {
    return std::make_shared<FileSource>(path);
}

std::shared_ptr<SessionSource> DefaultSessions() {
    const char* file = std::getenv("ORVANE_SESSIONS_FILE");
    if (file != nullptr && file[0] != '\0') {
        return FileSessions(file);
    }
#ifdef _WIN32
    return WtsSessions();
#else
    return LogindSessions();
#endif
}

std::optional<SessionEntry> FirstActiveUserSession(SessionSource& source) {
    for (SessionEntry& entry : source.List()) {
        if (entry.cls == "user" && entry.state == "active") {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

bool HasLoginSession(SessionSource& source, uid_t uid) {
    for (const SessionEntry& entry : source.List()) {
        if (entry.uid == uid && (entry.state == "active" || entry.state == "online")) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
