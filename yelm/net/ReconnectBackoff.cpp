/*
 * Computes a reconnect pause from the attempt count and one random draw.
 */
#include "yelm/net/ReconnectBackoff.h"

#include <algorithm>

#include "yelm/net/ProcessRandom.h"

namespace yelm {

int ReconnectBackoff::waitSeconds(uint64_t connectCount, int maxWaitSeconds, const Draw& draw) {
    // The cut comes before the cast and the shift, so a huge count cannot overflow either. Count 3
    // with draw 13 gives 7 + 13 % 8 = 12.
    const int n = static_cast<int>(std::min<uint64_t>(connectCount, kMaxExponent));
    const uint32_t span = 1u << n;  // high - low
    const int low = static_cast<int>(span) - 1;
    const uint32_t r = draw ? draw() : 0;
    int wait = low + static_cast<int>(r % span);
    if (wait > maxWaitSeconds) {
        wait = maxWaitSeconds;
    }
    return std::max(wait, 0);
}

int ReconnectBackoff::waitSeconds(uint64_t connectCount, int maxWaitSeconds) {
    return waitSeconds(connectCount, maxWaitSeconds, [] { return ProcessRandom::next(); });
}

}  // namespace yelm
