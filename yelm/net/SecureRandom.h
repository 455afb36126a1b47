// Bytes from the system's cryptographically secure random source (getrandom, or /dev/urandom where the call
// is missing). Safe from any thread. Seeds for the engine's own generators come from here as well.
#pragma once

#include <cstddef>

namespace yelm {

class SecureRandom {
  public:
    // Fills the buffer. When no secure source can be read at all the process is aborted after a log line:
    // keys and nonces drawn from anything weaker would be worse than stopping.
    static void fill(void* buffer, size_t length);
};

}  // namespace yelm
