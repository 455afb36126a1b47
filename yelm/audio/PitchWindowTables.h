// Normalised circular autocorrelation of each analysis window, which the pitch tracker divides out of a
// frame's autocorrelation so that the window's own taper does not bias the peaks.
#pragma once

#include <cstdint>

namespace yelm {

constexpr int32_t kPitchLagCount = 256;

// Indexed by FeatureWindowType, then by lag 0 .. 255; every table starts with 1.0.
extern const float kPitchWindowAutocorr[4][kPitchLagCount];

}  // namespace yelm
