// Acoustic model of the voice-activity detector: a small GMM-HMM read in place from a constant block of
// little-endian 32-bit words, and the scoring of a pdf for a frame with a per-frame cache.
//
// Block layout, in order: version (4); silenceStateCount; resetStateCount; the silence states, then the
// silence-reset states; stateCount; successorCount; per state its pdf and the end of its successor range;
// the successor state numbers; 2 reserved words; dim; pdfCount; gaussianCount; componentCount; per pdf the
// end of its component range; per component its Gaussian and log weight; per Gaussian gconst, dim means and
// dim weights
// (-1 / (2 variance)); cmvnDim; 2 x (cmvnDim + 1) global normalisation statistics; transformRows; the
// transform.
//
// The block is never owned and is read only through memcpy, so it may sit at any address and be shared by any
// number of models. Each model owns its cache and is used by one thread at a time.
#pragma once

#include <cstdint>

namespace yelm {

// Size of the built-in model with its counts: 23 states, 35 successors, 18 pdfs, 195 Gaussians of 39
// dimensions.
constexpr int32_t kVadModelBytes = 63792;
constexpr int32_t kVadModelVersion = 4;

struct VadModel {
    int32_t version;
    int32_t silenceStateCount;
    int32_t resetStateCount;
    const uint8_t* silenceStates;  // int words
    const uint8_t* resetStates;    // int words
    int32_t stateCount;
    int32_t successorCount;
    const uint8_t* states;      // (pdf, successor end) pairs
    const uint8_t* successors;  // int words
    int32_t dim;
    int32_t pdfCount;
    int32_t gaussianCount;
    int32_t componentCount;
    const uint8_t* pdfEnds;     // int words
    const uint8_t* components;  // (Gaussian, log weight) pairs
    const uint8_t* gaussians;   // gconst, dim means, dim weights per Gaussian
    int32_t cmvnDim;
    const uint8_t* globalStats;  // 2 x (cmvnDim + 1) floats
    int32_t transformRows;
    const uint8_t* transform;
    float* cache;  // [pdfCount], owned; NaN = not computed in this frame
};

// Parses the block in place and allocates the cache: 0; -1302 for a version other than 4; -201 when the walk
// over the fields does not end exactly at size or an index points outside its array; -203 when the cache
// cannot be had.
int vadModelLoad(VadModel* model, const uint8_t* block, int32_t size);
void vadModelFree(VadModel* model);

// Log likelihood of frame (dim values) under pdf, computed at most once per frame.
float gmmLogLikelihood(VadModel* model, const float* frame, int32_t pdf);
void gmmCacheInvalidate(VadModel* model);

// Readers of the parsed block.
int32_t vadModelStatePdf(const VadModel* model, int32_t state);
// Successors of state are the entries [*begin, *end) of the successor list.
void vadModelSuccessorRange(const VadModel* model, int32_t state, int32_t* begin, int32_t* end);
int32_t vadModelSuccessor(const VadModel* model, int32_t index);
// The entry state 0 and the states of the silence list are silence states; every other state is a speech
// state.
bool vadModelIsSilenceState(const VadModel* model, int32_t state);
bool vadModelIsResetState(const VadModel* model, int32_t state);
float vadModelGlobalStat(const VadModel* model, int32_t index);

}  // namespace yelm
