// How long the long connection waits before its next attempt: a randomised, exponentially growing pause.
//
// After `connectCount` attempts since the last established connection the wait is (2^n - 1) + r mod 2^n
// seconds with n = min(connectCount, 10) (n = 0, no wait, right after an established connection), then cut to
// the configured maximum. So: 0 -> 0, 1 -> 1..2, 2 -> 3..6, 3 -> 7..14, 4 -> 15..30, 10 and above ->
// 1023..2046 s.
//
// Stateless; safe from any thread.
#pragma once

#include <cstdint>
#include <functional>

namespace yelm {

class ReconnectBackoff {
  public:
    static constexpr int kMaxExponent = 10;
    // "connection.max_reconnect_interval" when the key cannot be read.
    static constexpr int kDefaultMaxWaitSeconds = 1800;

    // A source of uniform 32-bit draws; the process's generator unless a test injects its own.
    using Draw = std::function<uint32_t()>;

    // The wait in seconds (never below 0). `draw` is called once, also when the result is 0.
    static int waitSeconds(uint64_t connectCount, int maxWaitSeconds, const Draw& draw);
    static int waitSeconds(uint64_t connectCount, int maxWaitSeconds);
};

}  // namespace yelm
