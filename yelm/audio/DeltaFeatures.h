// Cepstra and deltas of the voice-activity detector's decoder.
//
// computeCepstra turns each frame's 23 log mel energies into 13 cepstral coefficients (orthonormal DCT-II);
// computeDeltas extends each normalised frame by its delta and delta-delta (39 values). Deltas need two
// frames of context on each side, so the last 4 frames of a pack are held back and finished with the next
// pack; a first pack pads with its first frame, a last pack with its last. Buffers are allocated once; a pack
// allocates nothing.
#pragma once

#include <cstdint>

namespace yelm {

constexpr int32_t kCepstrumCount = 13;
constexpr int32_t kMelValueCount = 23;
constexpr int32_t kDeltaHistoryFrames = 4;
constexpr int32_t kFeatureMaxFrames = 1000;
constexpr int32_t kFeatureMaxValues = 80;

struct DeltaFeatures {
    float* cepstra;  // 13 values per frame; the normalisation rewrites it in place
    int32_t cepstrumCount;
    int32_t packFrames;
    float* deltas;       // d(i) of the current pack
    float* deltaDeltas;  // e(i) of the current pack
    float* output;       // finished frames, outputDim values each
    int32_t outputDim;
    int32_t outputFrames;
    float dct[kCepstrumCount][kMelValueCount];
    int32_t melCount;
    float cepstrumHistory[kDeltaHistoryFrames][kCepstrumCount];
    int32_t cepstrumHistoryFrames;  // 0 or 4
    float deltaHistory[kDeltaHistoryFrames][kCepstrumCount];
    int32_t deltaHistoryFrames;  // 0 or 4
    float* paddedCepstra;        // history + pack (+ padding)
    float* paddedDeltas;         // delta history + pack deltas
};

// 0, or -1 when an allocation fails (deltaFeaturesFree releases what was made).
int deltaFeaturesInit(DeltaFeatures* df);
void deltaFeaturesFree(DeltaFeatures* df);
void deltaFeaturesReset(DeltaFeatures* df);

// 0, or -92 for more than 80 values per frame, fewer than the 23 the transform reads, or more than 1000
// frames (nothing changes then). A pack of 0 frames returns 0 at once.
int computeCepstra(DeltaFeatures* df, const float* logMel, int32_t values, int32_t frames);

// Fills output and outputFrames from frames of dim (13) normalised cepstra; see the header comment.
void computeDeltas(DeltaFeatures* df, const float* cepstra, int32_t dim, int32_t frames, int32_t flag);

}  // namespace yelm
