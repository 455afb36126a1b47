/*
 * Subtracts a sliding mean from cepstral frames, pack by pack and in place. cmvnProcessPack copies
 * the rows into a dense buffer, passes them in order to normaliseFrame and writes the results back
 * over the caller's rows. The running sums, the ring of stored frames and framesSeen live on
 * between packs, so the packs of a stream must arrive in order; PACK_START and PACK_END clear
 * them. cmvnInit has to succeed before any pack.
 */
#include "yelm/audio/SlidingCmvn.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "yelm/audio/DeltaFeatures.h"
#include "yelm/audio/VadAlloc.h"
#include "yelm/audio/VadPack.h"

namespace yelm {
namespace {

// Brings the window up to date with x, builds this frame's statistics from it and normalises x
// into out. framesSeen must still be the number of earlier frames here, since it picks the free
// slot; the caller raises it afterwards.
void normaliseFrame(SlidingCmvn* c, const float* x, float* out) {
    const int32_t dim = c->dim;
    const int32_t cols = c->columns;
    float* sums = c->running;
    float* squares = c->running + cols;
    // The frame count sits in row 0 just after the dim sums. It stops at the window length: in the
    // full window one frame leaves for each that enters, so that branch leaves it alone.
    float& count = c->running[cols - 1];
    if (c->framesSeen < c->window) {
        vecAddScaled(sums, 1.0f, x, dim);
        vecAddScaledSquares(squares, 1.0f, x, dim);
        count += 1.0f;
        std::memcpy(c->windowFrames + c->framesSeen * dim, x, sizeof(float) * static_cast<size_t>(dim));
    } else {
        // The oldest frame has to leave the sums before the new one overwrites its slot, or its
        // values could no longer be subtracted. While the window filled, slot 0 got the first
        // frame, so a head of 0 is right when it becomes full.
        float* oldest = c->windowFrames + c->windowHead * dim;
        vecAddScaled(sums, -1.0f, oldest, dim);
        vecAddScaledSquares(squares, -1.0f, oldest, dim);
        vecAddScaled(sums, 1.0f, x, dim);
        vecAddScaledSquares(squares, 1.0f, x, dim);
        std::memcpy(oldest, x, sizeof(float) * static_cast<size_t>(dim));
        c->windowHead = (c->windowHead + 1) % c->window;
    }

    const int32_t statValues = c->rows * cols;
    // The top-up goes into a copy. Added to the running sums, the global statistics would be
    // counted again with every frame.
    std::memcpy(c->frameStats, c->running, sizeof(float) * static_cast<size_t>(statValues));
    const float windowCount = static_cast<float>(c->window);
    if (c->frameStats[cols - 1] != windowCount) {
        // With 1 frame in the window, k = 599 is cut to 200 and the count becomes 201; with 500
        // frames, k = 100 fills it to 600. Scaling sums, squares and count alike by k /
        // globalCount leaves the global mean unchanged.
        float k = windowCount - c->frameStats[cols - 1];
        if (k > c->globalFrames) {
            k = c->globalFrames;
        }
        const float globalCount = c->globalStats[cols - 1];
        if (k > 0.0f && globalCount > 0.0f) {
            vecAddScaled(c->frameStats, k / globalCount, c->globalStats, statValues);
        }
    }

    std::memcpy(out, x, sizeof(float) * static_cast<size_t>(dim));
    if (c->normalizeMean == 0) {
        return;
    }
    const float n = c->frameStats[cols - 1];
    if (n < 1.0f) {
        std::printf("Insufficient stats for cepstral mean and variance normalization: count = %f\n",
                    static_cast<double>(n));
    }
    float* offset = c->transform;
    float* scale = c->transform + dim;
    for (int32_t d = 0; d < dim; ++d) {
        const float mean = c->frameStats[d] / n;
        scale[d] = 1.0f;
        offset[d] = mean;
        if (c->normalizeVariance != 0) {
            // Mean of squares minus squared mean: the values 1 and 3 give 10 / 2 - 4 = 1. A
            // constant coefficient gives zero, or slightly less by rounding, and the floor keeps
            // the square root and its reciprocal finite.
            float variance = c->frameStats[cols + d] / n - mean * mean;
            if (variance < 1e-20f) {
                std::printf("Flooring cepstral variance from %f to %f ", static_cast<double>(variance),
                            1e-20);
                variance = 1e-20f;
            }
            scale[d] = static_cast<float>(1.0 / std::sqrt(static_cast<double>(variance)));
            if (!std::isfinite(scale[d])) {
                std::fputs("NaN or infinity in cepstral mean/variance computation", stdout);
            }
            // The frame is scaled before the offset is subtracted, so the mean needs the same
            // scale: x * s - mean * s = (x - mean) * s.
            offset[d] = mean * scale[d];
        }
    }
    if (c->normalizeVariance != 0) {
        vecMulScaled(out, 1.0f, scale, dim);
    }
    vecAddScaled(out, -1.0f, offset, dim);
}

}  // namespace

void vecAddScaled(float* y, float a, const float* x, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        y[i] += a * x[i];
    }
}

void vecAddScaledSquares(float* y, float a, const float* x, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        y[i] += a * x[i] * x[i];
    }
}

void vecMulScaled(float* y, float a, const float* x, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        y[i] *= a * x[i];
    }
}

int cmvnInit(SlidingCmvn* c, const float* globalStats, int32_t columns) {
    // Cleared first, so after an early failure the pointers not yet set are null for cmvnFree.
    std::memset(c, 0, sizeof *c);
    c->dim = kCepstrumCount;
    c->window = kCmvnWindowFrames;
    c->globalFrames = 200.0f;
    c->normalizeMean = 1;
    c->normalizeVariance = 0;
    c->rows = 2;
    c->columns = columns;
    // normaliseFrame reads the count from the last column, which must therefore directly follow
    // the dim coefficients.
    if (columns != c->dim + 1) {
        return -1;
    }
    const size_t stats = static_cast<size_t>(c->rows * columns);
    const size_t packValues = static_cast<size_t>(kFeatureMaxFrames) * static_cast<size_t>(c->dim);
    c->normalised = vadAllocArray<float>(packValues);
    c->input = vadAllocArray<float>(packValues);
    c->windowFrames = vadAllocArray<float>(static_cast<size_t>(c->window) * static_cast<size_t>(c->dim));
    c->globalStats = vadAllocArray<float>(stats);
    c->running = vadAllocArray<float>(stats);
    c->frameStats = vadAllocArray<float>(stats);
    c->scratch = vadAllocArray<float>(static_cast<size_t>(c->dim));
    c->transform = vadAllocArray<float>(static_cast<size_t>(2 * c->dim));
    if (!c->normalised || !c->input || !c->windowFrames || !c->globalStats || !c->running || !c->frameStats ||
        !c->scratch || !c->transform) {
        return -1;
    }
    std::memcpy(c->globalStats, globalStats, sizeof(float) * stats);
    return 0;
}

void cmvnFree(SlidingCmvn* c) {
    vadFree(c->normalised);
    vadFree(c->input);
    vadFree(c->windowFrames);
    vadFree(c->globalStats);
    vadFree(c->running);
    vadFree(c->frameStats);
    vadFree(c->scratch);
    vadFree(c->transform);
    std::memset(c, 0, sizeof *c);
}

// The stored frames need no clearing: with framesSeen at 0 each slot is written again before it is
// read as the oldest.
void cmvnReset(SlidingCmvn* c) {
    c->framesSeen = 0;
    c->windowHead = 0;
    if (c->running) {
        std::memset(c->running, 0, sizeof(float) * static_cast<size_t>(c->rows * c->columns));
    }
}

int cmvnProcessPack(SlidingCmvn* c, float* frames, int32_t dim, int32_t count, int32_t stride, int32_t flag) {
    // The statistics hold exactly dim coefficients; any other width cannot be normalised with them.
    if (dim > kFeatureMaxValues || count > kFeatureMaxFrames || dim != c->dim || count < 0 || stride < dim) {
        std::fputs("This pack is too big\n", stdout);
        return -90;
    }
    if (flag == PACK_START) {
        cmvnReset(c);
    }
    c->packFrames = count;
    // Rows may lie further apart than dim values, so they are packed densely here and spread out
    // again at the end; whatever lies between them is not touched.
    for (int32_t f = 0; f < count; ++f) {
        std::memcpy(c->input + f * dim, frames + f * stride, sizeof(float) * static_cast<size_t>(dim));
    }
    for (int32_t f = 0; f < count; ++f) {
        normaliseFrame(c, c->input + f * dim, c->normalised + f * dim);
        if (c->framesSeen < INT_MAX) {  // only its comparison with the window matters
            ++c->framesSeen;
        }
    }
    // Done after the last frame, which still needs the window. The results are already in
    // normalised, so clearing the statistics does not affect them.
    if (flag == PACK_END) {
        cmvnReset(c);
    }
    for (int32_t f = 0; f < count; ++f) {
        std::memcpy(frames + f * stride, c->normalised + f * dim, sizeof(float) * static_cast<size_t>(dim));
    }
    return 0;
}

}  // namespace yelm
