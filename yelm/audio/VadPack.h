// Pack flags of the voice-activity detector: where a pack stands in its stream.
#pragma once

#include <cstdint>

namespace yelm {

constexpr int32_t PACK_START = 0;     // first pack of a stream
constexpr int32_t PACK_CONTINUE = 1;  // continuing pack
constexpr int32_t PACK_END = 2;       // last pack of a stream

}  // namespace yelm
