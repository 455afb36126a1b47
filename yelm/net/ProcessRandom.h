// The process's one general-purpose pseudo-random generator, seeded once from the system's secure random
// source. Reconnection back-offs and message ids draw from it. Keys, nonces and probe texts never do: they
// come from SecureRandom directly.
//
// Thread safety: `next` may be called from any thread; draws are serialised by an internal lock.
#pragma once

#include <cstdint>

namespace yelm {

class ProcessRandom {
  public:
    // One uniformly distributed 32-bit draw.
    static uint32_t next();
};

}  // namespace yelm
