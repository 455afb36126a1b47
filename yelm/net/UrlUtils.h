// Form-encoding, percent-decoding and splitting of URLs. Text is handled byte by byte, with no character-set
// conversion. Stateless; safe from any thread.
#pragma once

#include <string>

namespace yelm {

class UrlUtils {
  public:
    // application/x-www-form-urlencoded: letters, digits and "*-._" are copied, a space becomes "+", every
    // other byte
    // "%XX" (upper-case hex). Appends to `out`; always true.
    static bool encode(const std::string& in, std::string& out);
    // "%" and up to two following characters: their leading hex digits give one byte (none: nothing
    // appended), and the two characters are skipped either way. "+" stays "+". Appends to `out`; always true.
    static bool decode(const std::string& in, std::string& out);
    // Splits "scheme://host[:port][path]", the host also as "[v6 address]" (brackets not kept). Without a
    // port, 443 when secure, else 80. Secure exactly for the schemes "https" and "wss" (case-sensitive). A
    // path not present is empty. On failure (no "://", an empty scheme or host, a scheme over 63 characters,
    // a port outside 0-65535) logs and answers false with the outputs untouched.
    static bool parse(const std::string& url, std::string& scheme, std::string& host, int& port,
                      std::string& path, bool& secure);
};

}  // namespace yelm
