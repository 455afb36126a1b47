/*
 * Turns log mel energies into cepstra and appends delta and delta-delta values while a stream
 * arrives in packs. computeCepstra writes cepstra into the shared state, and computeDeltas takes
 * normalised frames and leaves the finished ones in output. Between packs the state keeps the last
 * four cepstra and the last four deltas, so the packs of a stream must come in order, opened by
 * PACK_START, and output must be read before the next computeDeltas call.
 */
#include "yelm/audio/DeltaFeatures.h"

#include <cmath>
#include <cstring>

#include "yelm/audio/VadAlloc.h"
#include "yelm/audio/VadPack.h"

namespace yelm {
namespace {

constexpr int32_t N = kCepstrumCount;
// Room for a full pack plus 4 frames of history and 4 of padding.
constexpr size_t kPaddedFrames = kFeatureMaxFrames + 2 * kDeltaHistoryFrames;

// Delta of s around position p, per coefficient; the centre term has weight 0 and is skipped.
void delta(const float* s, int32_t p, float* out) {
    const float* m2 = s + (p - 2) * N;
    const float* m1 = s + (p - 1) * N;
    const float* p1 = s + (p + 1) * N;
    const float* p2 = s + (p + 2) * N;
    for (int32_t d = 0; d < N; ++d) {
        float acc = 0.0f;
        acc += -0.2f * m2[d];
        acc += -0.1f * m1[d];
        acc += 0.1f * p1[d];
        acc += 0.2f * p2[d];
        out[d] = acc;
    }
}

void copyFrames(float* dst, const float* src, int32_t frames) {
    if (frames > 0) {
        std::memcpy(dst, src, sizeof(float) * static_cast<size_t>(frames * N));
    }
}

}  // namespace

int deltaFeaturesInit(DeltaFeatures* df) {
    // Clearing first leaves unmade buffers null when an allocation fails. It also means that a
    // state still holding buffers must be freed before it is initialised again.
    std::memset(df, 0, sizeof *df);
    df->cepstrumCount = N;
    df->melCount = kMelValueCount;
    df->outputDim = 3 * N;
    df->cepstra = vadAllocArray<float>(static_cast<size_t>(kFeatureMaxFrames) * N);
    df->deltas = vadAllocArray<float>(kPaddedFrames * N);
    df->deltaDeltas = vadAllocArray<float>(kPaddedFrames * N);
    df->output = vadAllocArray<float>(kPaddedFrames * 3 * N);
    df->paddedCepstra = vadAllocArray<float>(kPaddedFrames * N);
    df->paddedDeltas = vadAllocArray<float>(kPaddedFrames * N);
    if (!df->cepstra || !df->deltas || !df->deltaDeltas || !df->output || !df->paddedCepstra ||
        !df->paddedDeltas) {
        return -1;
    }
    constexpr float kPi = 3.141593f;
    const float row0 = std::sqrt(1.0f / static_cast<float>(kMelValueCount));
    const float rowScale = std::sqrt(2.0f / static_cast<float>(kMelValueCount));
    for (int32_t j = 0; j < kMelValueCount; ++j) {
        df->dct[0][j] = row0;
    }
    for (int32_t i = 1; i < N; ++i) {
        for (int32_t j = 0; j < kMelValueCount; ++j) {
            const float angle = (static_cast<float>(j) + 0.5f) * (kPi / static_cast<float>(kMelValueCount)) *
                                static_cast<float>(i);
            df->dct[i][j] = rowScale * std::cos(angle);
        }
    }
    return 0;
}

void deltaFeaturesFree(DeltaFeatures* df) {
    vadFree(df->cepstra);
    vadFree(df->deltas);
    vadFree(df->deltaDeltas);
    vadFree(df->output);
    vadFree(df->paddedCepstra);
    vadFree(df->paddedDeltas);
    std::memset(df, 0, sizeof *df);
}

void deltaFeaturesReset(DeltaFeatures* df) {
    // Only the counts are cleared; the old history values stay but are not read until a new first
    // pack has overwritten them.
    df->cepstrumHistoryFrames = 0;
    df->deltaHistoryFrames = 0;
}

int computeCepstra(DeltaFeatures* df, const float* logMel, int32_t values, int32_t frames) {
    if (values > kFeatureMaxValues || frames > kFeatureMaxFrames || frames < 0) {
        return -92;
    }
    if (frames == 0) {
        return 0;
    }
    // The transform reads 23 values of every frame; fewer would read past the pack.
    if (values < kMelValueCount) {
        return -92;
    }
    df->melCount = values;
    df->packFrames = frames;
    for (int32_t f = 0; f < frames; ++f) {
        // Here values is only the stride: with 80 values per frame the transform still uses the
        // first 23 and skips the other 57.
        const float* in = logMel + f * values;
        float* out = df->cepstra + f * N;
        for (int32_t i = 0; i < N; ++i) {
            float acc = 0.0f;
            for (int32_t j = 0; j < kMelValueCount; ++j) {
                acc += df->dct[i][j] * in[j];
            }
            out[i] = acc;
        }
    }
    return 0;
}

void computeDeltas(DeltaFeatures* df, const float* cepstra, int32_t dim, int32_t frames, int32_t flag) {
    df->outputFrames = 0;
    const int32_t T = frames;
    const bool first = flag == PACK_START;
    const bool last = flag == PACK_END;
    if (first) {
        deltaFeaturesReset(df);
    }
    // A first pack needs four frames to fill the history, and any other pack needs that history to
    // be there. An unusable pack in mid-stream leaves the history as it was; an unusable last pack
    // ends the stream.
    const bool usable = dim == N && T > 0 && T <= kFeatureMaxFrames &&
                        (first ? T >= kDeltaHistoryFrames : df->cepstrumHistoryFrames == kDeltaHistoryFrames);
    if (!usable) {
        if (last) {
            deltaFeaturesReset(df);
        }
        return;
    }
    df->packFrames = T;
    float* P = df->paddedCepstra;
    float* Q = df->paddedDeltas;
    float* d = df->deltas;
    float* e = df->deltaDeltas;
    const float* c = cepstra;

    // P: four frames of context, the pack, and (last pack) four copies of its last frame.
    if (first) {
        for (int32_t k = 0; k < kDeltaHistoryFrames; ++k) {
            copyFrames(P + k * N, c, 1);
        }
    } else {
        copyFrames(P, &df->cepstrumHistory[0][0], kDeltaHistoryFrames);
    }
    copyFrames(P + kDeltaHistoryFrames * N, c, T);
    int32_t pFrames = T + kDeltaHistoryFrames;
    if (last) {
        for (int32_t k = 0; k < kDeltaHistoryFrames; ++k) {
            copyFrames(P + (pFrames + k) * N, c + (T - 1) * N, 1);
        }
        pFrames += kDeltaHistoryFrames;
    }

    // d[i] is centred on P[i + 2], two frames before pack frame i, since the newest two frames
    // lack right-hand context. The last pack has its padding and so catches up with four more
    // deltas.
    const int32_t dCount = last ? T + kDeltaHistoryFrames : T;
    for (int32_t i = 0; i < dCount; ++i) {
        delta(P, i + 2, d + i * N);
    }
    if (last) {
        df->cepstrumHistoryFrames = 0;
    } else {
        // The last four frames of the pack wait for the context that the next pack brings.
        const float* tail =
            first ? c + (T - kDeltaHistoryFrames) * N : P + (pFrames - kDeltaHistoryFrames) * N;
        copyFrames(&df->cepstrumHistory[0][0], tail, kDeltaHistoryFrames);
        df->cepstrumHistoryFrames = kDeltaHistoryFrames;
    }

    int32_t qFrames = 0;
    if (!first) {
        copyFrames(Q, &df->deltaHistory[0][0], kDeltaHistoryFrames);
        qFrames = kDeltaHistoryFrames;
    }
    copyFrames(Q + qFrames * N, d, dCount);
    qFrames += dCount;
    if (last) {
        df->deltaHistoryFrames = 0;
    } else {
        copyFrames(&df->deltaHistory[0][0], Q + (qFrames - kDeltaHistoryFrames) * N, kDeltaHistoryFrames);
        df->deltaHistoryFrames = kDeltaHistoryFrames;
    }

    // A first pack of 10, a middle pack of 5 and a last pack of 8 frames give 6 + 5 + 12 = 23,
    // every frame once.
    const int32_t outFrames = first ? T - kDeltaHistoryFrames : (last ? T + kDeltaHistoryFrames : T);
    for (int32_t i = 0; i < outFrames; ++i) {
        delta(Q, i + 2, e + i * N);
    }
    // The three parts must describe the same frame. On a first pack output k is P[k + 4], past the
    // padding; otherwise it is P[k], starting with the oldest held-back frame. Its delta is at Q[k
    // + 2] in both cases.
    const int32_t pOffset = first ? kDeltaHistoryFrames : 0;
    for (int32_t k = 0; k < outFrames; ++k) {
        float* out = df->output + k * 3 * N;
        std::memcpy(out, P + (k + pOffset) * N, sizeof(float) * N);
        std::memcpy(out + N, Q + (k + 2) * N, sizeof(float) * N);
        std::memcpy(out + 2 * N, e + k * N, sizeof(float) * N);
    }
    df->outputFrames = outFrames;
}

}  // namespace yelm
