#include "yelm/net/UrlUtils.h"

#include <cctype>
#include <cstdio>

#include "yelm/base/Logger.h"
#include "yelm/core/Redaction.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "UrlUtils";
// The longest scheme taken.
constexpr size_t kMaxSchemeChars = 63;

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isScanSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A cursor over the URL that reads the pieces of a scan pattern. Each read consumes only on success.
class Scanner {
  public:
    explicit Scanner(const std::string& text) : mText(text) {}

    // One or more bytes up to the first byte of `stop` (or the end).
    bool readUntil(const char* stop, std::string& out) {
        size_t end = mText.find_first_of(stop, mPos);
        if (end == std::string::npos) {
            end = mText.size();
        }
        if (end == mPos) {
            return false;
        }
        out = mText.substr(mPos, end - mPos);
        mPos = end;
        return true;
    }

    bool literal(const char* text) {
        size_t n = std::char_traits<char>::length(text);
        if (mText.compare(mPos, n, text) != 0) {
            return false;
        }
        mPos += n;
        return true;
    }

    // A decimal number after optional white space and sign. `valid` is false for a value outside 0-65535.
    bool readPort(int& out, bool& valid) {
        size_t i = mPos;
        while (i < mText.size() && isScanSpace(mText[i])) {
            ++i;
        }
        bool negative = false;
        if (i < mText.size() && (mText[i] == '+' || mText[i] == '-')) {
            negative = mText[i] == '-';
            ++i;
        }
        size_t digits = i;
        long value = 0;
        valid = true;
        while (i < mText.size() && mText[i] >= '0' && mText[i] <= '9') {
            if (value <= 65535) {
                value = value * 10 + (mText[i] - '0');
            }
            ++i;
        }
        if (i == digits) {
            return false;
        }
        mPos = i;
        valid = !negative && value <= 65535;
        out = static_cast<int>(value);
        return true;
    }

    // The rest up to white space, after optional white space; empty at the end.
    std::string readWord() {
        while (mPos < mText.size() && isScanSpace(mText[mPos])) {
            ++mPos;
        }
        size_t begin = mPos;
        while (mPos < mText.size() && !isScanSpace(mText[mPos])) {
            ++mPos;
        }
        return mText.substr(begin, mPos - begin);
    }

  private:
    const std::string& mText;
    size_t mPos = 0;
};

struct Parsed {
    std::string scheme;
    std::string host;
    std::string path;
    int port = 0;
    bool hasPort = false;
};

enum class Match { kYes, kNo, kBadPort };

// scheme "://" host, where the host is either bracketed or runs up to one of `hostStop`; then, with
// `withPort`,
// ":" and a decimal port; then the path. The scheme stops at ":".
Match scan(const std::string& url, bool bracketed, const char* hostStop, bool withPort, Parsed& out) {
    Scanner s(url);
    if (!s.readUntil(":", out.scheme) || !s.literal("://")) {
        return Match::kNo;
    }
    if (bracketed) {
        if (!s.literal("[") || !s.readUntil("]", out.host) || !s.literal("]")) {
            return Match::kNo;
        }
    } else if (!s.readUntil(hostStop, out.host)) {
        return Match::kNo;
    }
    if (withPort) {
        bool valid = false;
        if (!s.literal(":") || !s.readPort(out.port, valid)) {
            return Match::kNo;
        }
        if (!valid) {
            return Match::kBadPort;
        }
        out.hasPort = true;
    }
    out.path = s.readWord();
    return Match::kYes;
}

}  // namespace

bool UrlUtils::encode(const std::string& in, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : in) {
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == '*' || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return true;
}

bool UrlUtils::decode(const std::string& in, std::string& out) {
    size_t i = 0;
    while (i < in.size()) {
        if (in[i] != '%') {
            out += in[i];
            ++i;
            continue;
        }
        int value = 0;
        int digits = 0;
        for (size_t k = i + 1; k < in.size() && k <= i + 2; ++k) {
            int d = hexDigitValue(in[k]);
            if (d < 0) {
                break;
            }
            value = value * 16 + d;
            ++digits;
        }
        if (digits > 0) {
            out += static_cast<char>(value & 0xFF);
        }
        i += 3;
    }
    return true;
}

bool UrlUtils::parse(const std::string& url, std::string& scheme, std::string& host, int& port,
                     std::string& path, bool& secure) {
    // The four forms in the order they are tried: with a port, plain host then bracketed; without, the same.
    // The plain host of the first form ends at ":", "^" or "[", that of the third at "/", "^" or "[".
    struct Form {
        bool bracketed;
        const char* hostStop;
        bool withPort;
    };
    static constexpr Form kForms[] = {
        {false, ":^[", true},
        {true, "", true},
        {false, "/^[", false},
        {true, "", false},
    };
    // The query is left out of every line: token requests carry credentials there.
    std::string shown = Redaction::url(url);
    for (const Form& form : kForms) {
        Parsed parsed;
        Match match = scan(url, form.bracketed, form.hostStop, form.withPort, parsed);
        if (match == Match::kNo) {
            continue;
        }
        if (match == Match::kBadPort || parsed.scheme.size() > kMaxSchemeChars) {
            break;
        }
        scheme = parsed.scheme;
        host = parsed.host;
        path = parsed.path;
        secure = parsed.scheme == "https" || parsed.scheme == "wss";
        if (parsed.hasPort) {
            port = parsed.port;
            Logger::log(Logger::DEBUG_LEVEL, kTag, "parse: parse %s with port success\n", shown.c_str());
        } else {
            port = secure ? 443 : 80;
            Logger::log(Logger::DEBUG_LEVEL, kTag, "parse: parse %s without port success\n", shown.c_str());
        }
        return true;
    }
    Logger::log(Logger::ERROR_LEVEL, kTag, "parse: parse %s failed\n", shown.c_str());
    return false;
}

}  // namespace yelm
