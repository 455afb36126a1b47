// Analysis windows of the voice-activity detector's frames.
#pragma once

#include <cstdint>

namespace yelm {

enum FeatureWindowType : int32_t {
    kWindowRectangular = 0,
    kWindowHanning = 1,
    kWindowHamming = 2,
    kWindowPovey = 3,
};

// Fills window[0 .. length-1] for the given type; 0, or -100 for a type outside 0 .. 3.
// The angle is formed in single precision, the formula evaluated in double precision.
int FeatureWindowFunction(int32_t windowType, int32_t length, float* window);

}  // namespace yelm
