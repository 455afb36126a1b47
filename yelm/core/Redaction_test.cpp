#include "yelm/core/Redaction.h"

#include <gtest/gtest.h>

namespace yelm {
namespace {

TEST(RedactionTest, SecretShowsOnlyItsLength) {
    EXPECT_EQ(Redaction::secret("abcdef"), "<redacted 6 bytes>");
    EXPECT_EQ(Redaction::secret(""), "<redacted 0 bytes>");
}

TEST(RedactionTest, UrlLosesItsQuery) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/oauth2/auth/token?client_secret=s&code=c", "https://h/oauth2/auth/token?<redacted>"},
        {"wss://h:443/speech/v1.0/longaccess", "wss://h:443/speech/v1.0/longaccess"},
        {"https://h/p#frag", "https://h/p?<redacted>"},
        {"", ""},
    };
    for (const auto& [url, shown] : cases) {
        EXPECT_EQ(Redaction::url(url), shown) << url;
    }
}

TEST(RedactionTest, OnlyListedHeadersAreLoggedByValueWhateverTheCase) {
    const std::pair<const char*, bool> cases[] = {
        // name, logged by value
        {"Authorization", false},
        {"authorization:", false},
        {"YELM-Encryption-Token", false},
        {"yelm-encryption-key", false},
        {"YELM-Encryption-CRC", false},
        {"set-cookie:", false},
        {"Cookie", false},
        {"Date", true},
        {"content-type:", true},
        {"Heartbeat-Client", true},
        {"Client-Connection-Id", true},
        {"User-Agent", true},
        // Unknown names are kept out: a new credential header is never logged by mistake.
        {"yelm-encryption-body:", false},
        {"Authorization-X", false},
        {"Date-X", false},
    };
    for (const auto& [name, byValue] : cases) {
        EXPECT_EQ(Redaction::isLoggedByValue(name), byValue) << name;
    }
    EXPECT_EQ(Redaction::headerValue("Authorization", "DO-TOKEN-V1 abc"), "<redacted 15 bytes>");
    EXPECT_EQ(Redaction::headerValue("Date", "Tue, 1 Mar 2022 08:04:05 GMT"), "Tue, 1 Mar 2022 08:04:05 GMT");
}

}  // namespace
}  // namespace yelm
