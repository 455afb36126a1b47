#include "yelm/net/UrlUtils.h"

#include <gtest/gtest.h>

#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

using testing::TestLogCapture;

TEST(UrlUtilsTest, EncodeIsFormEncoding) {
    const std::pair<std::string, std::string> cases[] = {
        {"a b~", "a+b%7E"},
        {"AZaz09*-._", "AZaz09*-._"},  // unreserved characters come out unchanged
        {"a&b=c/d?e+f", "a%26b%3Dc%2Fd%3Fe%2Bf"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("\0\x7F", 2), "%00%7F"},
        {"", ""},
    };
    for (const auto& [in, expected] : cases) {
        std::string out = "prefix:";
        EXPECT_TRUE(UrlUtils::encode(in, out));
        EXPECT_EQ(out, "prefix:" + expected) << in;  // appended, not replaced
    }
}

TEST(UrlUtilsTest, DecodeReadsUpToTwoHexDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {"a+b%7E", "a+b~"},  // the plus stays
        {"%41%42", "AB"},
        {"%4g", std::string("\x04", 1)},  // one digit, and the "g" is skipped with it
        {"%zzA", "A"},                    // no digit: nothing appended, two characters skipped
        {"%", ""},
        {"ab%4", "ab\x04"},
        {"%c3%A9", "\xC3\xA9"},
        {"%00x", std::string("\0x", 2)},
    };
    for (const auto& [in, expected] : cases) {
        std::string out;
        EXPECT_TRUE(UrlUtils::decode(in, out));
        EXPECT_EQ(out, expected) << in;
    }
}

TEST(UrlUtilsTest, ParseSplitsTheFourForms) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
        bool secure;
    };
    const Case cases[] = {
        {"https://host/path", "https", "host", 443, "/path", true},
        {"ws://host:8080", "ws", "host", 8080, "", false},
        {"wss://[::1]:443/x", "wss", "::1", 443, "/x", true},
        {"http://host", "http", "host", 80, "", false},
        {"HTTPS://host", "HTTPS", "host", 80, "", false},  // the secure schemes are compared exactly
        {"wss://[fe80::1]/speech", "wss", "fe80::1", 443, "/speech", true},
        {"http://10.0.0.1:11999/yelm/v1.0/config", "http", "10.0.0.1", 11999, "/yelm/v1.0/config", false},
        {"https://h/oauth2/auth/token?a=1&b=2", "https", "h", 443, "/oauth2/auth/token?a=1&b=2", true},
        {"ws://host:80/a b", "ws", "host", 80, "/a", false},  // the path ends at white space
        {"ws://host:0", "ws", "host", 0, "", false},
        {"ws://host:65535/", "ws", "host", 65535, "/", false},
    };
    for (const Case& c : cases) {
        std::string scheme, host, path;
        int port = -1;
        bool secure = !c.secure;
        ASSERT_TRUE(UrlUtils::parse(c.url, scheme, host, port, path, secure)) << c.url;
        EXPECT_EQ(scheme, c.scheme) << c.url;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
        EXPECT_EQ(secure, c.secure) << c.url;
    }
}

TEST(UrlUtilsTest, ParseFailureLeavesTheOutputsAlone) {
    const std::string longScheme(64, 's');
    const std::string cases[] = {
        "host/path",  // no "://"
        "",
        "://host",    // empty scheme
        "ws://",      // empty host
        "ws://[::1",  // unclosed bracket
        "ws://[]:80",
        "ws://host:99999",  // port out of range
        "ws://host:-1",
        longScheme + "://host",  // scheme over 63 characters
    };
    for (const std::string& url : cases) {
        std::string scheme = "s", host = "h", path = "p";
        int port = 7;
        bool secure = true;
        TestLogCapture log;
        EXPECT_FALSE(UrlUtils::parse(url, scheme, host, port, path, secure)) << url;
        EXPECT_EQ(scheme, "s");
        EXPECT_EQ(host, "h");
        EXPECT_EQ(path, "p");
        EXPECT_EQ(port, 7);
        EXPECT_TRUE(secure);
        EXPECT_TRUE(log.contains("parse: parse ")) << url;
        EXPECT_TRUE(log.contains(" failed")) << url;
    }
    // A 63-character scheme is still taken.
    std::string scheme, host, path;
    int port = 0;
    bool secure = false;
    EXPECT_TRUE(UrlUtils::parse(std::string(63, 's') + "://host", scheme, host, port, path, secure));
}

TEST(UrlUtilsTest, ParseNeverLogsTheQuery) {
    TestLogCapture log;
    std::string scheme, host, path;
    int port = 0;
    bool secure = false;
    ASSERT_TRUE(UrlUtils::parse("https://h/oauth2/auth/token?client_secret=S3CR3T&code=C0DE", scheme, host,
                                port, path, secure));
    EXPECT_TRUE(log.contains("parse: parse https://h/oauth2/auth/token?<redacted> without port success"))
        << log.all();
    EXPECT_FALSE(log.contains("S3CR3T"));
    EXPECT_FALSE(log.contains("C0DE"));
}

}  // namespace
}  // namespace yelm
