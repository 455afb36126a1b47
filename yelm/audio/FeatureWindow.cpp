/*
 * Fills a buffer with one of four analysis windows, symmetric around its middle.
 */
#include "yelm/audio/FeatureWindow.h"

#include <cmath>

namespace yelm {

int FeatureWindowFunction(int32_t windowType, int32_t length, float* window) {
    if (windowType < kWindowRectangular || windowType > kWindowPovey) {
        return -100;
    }
    constexpr float kTwoPi = 6.28318530717958647692f;
    // Dividing by length - 1 puts a full turn at the last sample, so both Hamming ends are 0.08; a
    // single sample would divide by zero and uses 1 instead.
    const float denominator = length > 1 ? static_cast<float>(length - 1) : 1.0f;
    for (int32_t i = 0; i < length; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / denominator;
        const double c = std::cos(static_cast<double>(a));
        double w = 1.0;
        switch (windowType) {
            case kWindowHanning:
                w = 0.5 - 0.5 * c;
                break;
            case kWindowHamming:
                w = 0.54 - 0.46 * c;
                break;
            case kWindowPovey:
                // The base cannot go below zero because the cosine is at most 1.
                w = std::pow(0.5 - 0.5 * c, 0.85);
                break;
            default:
                break;
        }
        window[i] = static_cast<float>(w);
    }
    return 0;
}

}  // namespace yelm
