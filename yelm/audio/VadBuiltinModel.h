// The detector's built-in acoustic model: one constant block in the layout that VadModel.h describes.
#pragma once

#include <cstdint>

#include "yelm/audio/VadModel.h"

namespace yelm {

// 4-byte aligned; read only through vadModelLoad.
extern const uint8_t kVadBuiltinModel[kVadModelBytes];

}  // namespace yelm
