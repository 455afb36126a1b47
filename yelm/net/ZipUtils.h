// Compression entry point. This system compresses nothing: bodies go out uncompressed.
#pragma once

#include <cstdint>
#include <vector>

namespace yelm {

class ZipUtils {
  public:
    // Logs "zip not supported!" and answers false with `out` untouched.
    static bool compress(const uint8_t* data, int length, std::vector<uint8_t>& out);
};

}  // namespace yelm
