// Sliding cepstral mean normalisation of the voice-activity detector's decoder.
//
// Each coefficient is normalised with statistics over the last 600 frames (the current one included); while
// the window is young it is topped up with up to 200 frames' worth of the model's global statistics, in
// proportion. The window statistics are updated incrementally (a ring of the stored frames), so a frame costs
// the same whatever the window length. Buffers are allocated once; a pack allocates nothing.
#pragma once

#include <cstdint>

namespace yelm {

constexpr int32_t kCmvnWindowFrames = 600;

// Statistics matrices are rows x columns: row 0 holds each coefficient's sum and, in its last column, the
// frame count; row 1 holds the sums of squares and 0.
struct SlidingCmvn {
    float* normalised;  // the pack after normalisation, dim values per frame
    int32_t packFrames;
    int32_t dim;         // 13
    int32_t window;      // 600
    float globalFrames;  // at most this many frames' worth of global statistics are added
    int32_t normalizeMean;
    int32_t normalizeVariance;
    float* globalStats;  // [rows * columns], copied from the model
    int32_t rows;
    int32_t columns;
    float* input;         // copy of the pack before normalisation
    float* windowFrames;  // [window * dim], a ring; the oldest frame is at windowHead once the window is full
    int32_t windowHead;
    float* running;  // [rows * columns] over the window
    int32_t framesSeen;
    float* scratch;     // [dim]
    float* frameStats;  // [rows * columns]
    float* transform;   // [2 * dim]: per coefficient the value to subtract, then the scale
};

// 0, or -1 when columns is not dim + 1 or an allocation fails (cmvnFree releases what was made).
int cmvnInit(SlidingCmvn* cmvn, const float* globalStats, int32_t columns);
void cmvnFree(SlidingCmvn* cmvn);
void cmvnReset(SlidingCmvn* cmvn);

// Normalises count frames of dim values, stride apart, in place. 0, or -90 when dim exceeds 80 or differs
// from the coefficients the statistics hold, or count exceeds 1000; "This pack is too big\n" is printed and
// nothing changes.
int cmvnProcessPack(SlidingCmvn* cmvn, float* frames, int32_t dim, int32_t count, int32_t stride,
                    int32_t flag);

// y += a x; y += a x^2; y = y * a x; each over n values.
void vecAddScaled(float* y, float a, const float* x, int32_t n);
void vecAddScaledSquares(float* y, float a, const float* x, int32_t n);
void vecMulScaled(float* y, float a, const float* x, int32_t n);

}  // namespace yelm
