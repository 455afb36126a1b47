#include "yelm/core/Redaction.h"

#include <strings.h>

namespace yelm {
namespace {

constexpr const char* kPlainHeaders[] = {
    "date", "content-type", "user-agent", "heartbeat-client", "client-connection-id",
};

}  // namespace

std::string Redaction::secret(const std::string& value) {
    return "<redacted " + std::to_string(value.size()) + " bytes>";
}

std::string Redaction::url(const std::string& url) {
    size_t query = url.find_first_of("?#");
    if (query == std::string::npos) {
        return url;
    }
    return url.substr(0, query) + "?<redacted>";
}

bool Redaction::isLoggedByValue(const std::string& name) {
    std::string bare = name;
    if (!bare.empty() && bare.back() == ':') {
        bare.pop_back();
    }
    for (const char* plainName : kPlainHeaders) {
        if (strcasecmp(bare.c_str(), plainName) == 0) {
            return true;
        }
    }
    return false;
}

std::string Redaction::headerValue(const std::string& name, const std::string& value) {
    return isLoggedByValue(name) ? value : secret(value);
}

}  // namespace yelm
