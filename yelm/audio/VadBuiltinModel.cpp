#include "yelm/audio/VadBuiltinModel.h"

namespace yelm {

// PLACEHOLDER until the trained model is delivered: replace the initialiser with the 63,792 bytes of the
// trained block (same name, same size, same alignment); nothing else changes. While this block is all zero
// its version word is 0, so vadModelLoad refuses it (-1302), vadInit fails with "failed to init vad!" and Vad
// runs no detection step: the engine then never stops a capture on local detection.
alignas(4) const uint8_t kVadBuiltinModel[kVadModelBytes] = {};

}  // namespace yelm
