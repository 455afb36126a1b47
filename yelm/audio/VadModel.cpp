/*
 * Turns a block of little-endian words into a VadModel whose pointers refer into that block, then
 * scores frames against it. vadModelLoad walks the fields in layout order with Walker, accepts the
 * result only if the walk ends exactly at size and indicesValid passes, and allocates the cache
 * last. The later readers do no bounds checks on stored indices because the load has already made
 * them. Scoring goes through gmmLogLikelihood, which fills the cache per pdf, so
 * gmmCacheInvalidate has to run before a new frame is scored.
 */
#include "yelm/audio/VadModel.h"

#include <cmath>
#include <cstring>

#include "yelm/audio/VadAlloc.h"

namespace yelm {
namespace {

// Words are copied into int32_t and float with no byte swapping, so a big-endian build would
// misread every field.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the model block is little-endian");

constexpr int kBadVersion = -1302;
constexpr int kBadSize = -201;
constexpr int kNoCache = -203;
constexpr float kNoScore = -1.0e30f;
constexpr float kLogAddFloor = -18.42f;  // below this the smaller term is lost in a float
constexpr int32_t kGaussiansAtOnce = 4;

// index counts words, not bytes. memcpy is used because the block may sit at an unaligned address,
// where dereferencing a cast pointer would be undefined.
inline int32_t readInt(const uint8_t* words, int64_t index) {
    int32_t v;
    std::memcpy(&v, words + index * 4, sizeof v);
    return v;
}

inline float readFloat(const uint8_t* words, int64_t index) {
    float v;
    std::memcpy(&v, words + index * 4, sizeof v);
    return v;
}

// Walks the block word by word; any read past its end leaves the walk failed.
struct Walker {
    const uint8_t* block;
    int64_t words;
    int64_t at = 0;
    bool failed = false;

    // Reads one word as a non-negative count. Failure is sticky and yields 0, so the caller can
    // run the whole walk and test failed once at the end.
    int32_t count() {
        if (at >= words) {
            failed = true;
            return 0;
        }
        const int32_t v = readInt(block, at++);
        if (v < 0) {
            failed = true;
            return 0;
        }
        return v;
    }
    const uint8_t* array(int64_t n) {
        // Comparing n with the words left, rather than at + n with the total, keeps the sum from
        // overflowing on a huge count. n is never negative because the counts come from count().
        if (failed || n > words - at) {
            failed = true;
            return nullptr;
        }
        const uint8_t* p = block + at * 4;
        at += n;
        return p;
    }
};

bool inRange(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v < hi;
}

// Every index the decoder follows must stay inside its array.
bool indicesValid(const VadModel* m) {
    for (int32_t i = 0; i < m->silenceStateCount; ++i) {
        if (!inRange(readInt(m->silenceStates, i), 0, m->stateCount)) {
            return false;
        }
    }
    for (int32_t i = 0; i < m->resetStateCount; ++i) {
        if (!inRange(readInt(m->resetStates, i), 0, m->stateCount)) {
            return false;
        }
    }
    // Ends are cumulative: a state's range starts where the previous state's range ended. Ends
    // that never decrease, starting from 0, therefore rule out negative bounds and reversed
    // ranges, while two equal ends give a legal empty range.
    int32_t previousEnd = 0;
    for (int32_t s = 0; s < m->stateCount; ++s) {
        const int32_t pdf = readInt(m->states, 2 * s);
        const int32_t end = readInt(m->states, 2 * s + 1);
        // State 0 is exempt from the pdf check because it emits nothing; its pdf may be -1, which
        // gmmLogLikelihood answers with kNoScore.
        if ((s > 0 && !inRange(pdf, 0, m->pdfCount)) || end < previousEnd || end > m->successorCount) {
            return false;
        }
        previousEnd = end;
    }
    for (int32_t i = 0; i < m->successorCount; ++i) {
        // The entry state has no pdf and is never entered again.
        if (!inRange(readInt(m->successors, i), 1, m->stateCount)) {
            return false;
        }
    }
    previousEnd = 0;
    for (int32_t p = 0; p < m->pdfCount; ++p) {
        const int32_t end = readInt(m->pdfEnds, p);
        if (end < previousEnd || end > m->componentCount) {
            return false;
        }
        previousEnd = end;
    }
    for (int32_t c = 0; c < m->componentCount; ++c) {
        if (!inRange(readInt(m->components, 2 * c), 0, m->gaussianCount)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int vadModelLoad(VadModel* m, const uint8_t* block, int32_t size) {
    // The version word needs four bytes, so this also has to come before the first read; negative
    // sizes end here too.
    if (size < 4) {
        return kBadSize;
    }
    m->version = readInt(block, 0);
    if (m->version != kVadModelVersion) {
        return kBadVersion;
    }
    // The division drops trailing bytes, so a size of 63791 gives 15947 words. The comparison of
    // w.at * 4 with size below refuses any size that is not whole words.
    Walker w{block, size / 4};
    w.at = 1;
    m->silenceStateCount = w.count();
    m->resetStateCount = w.count();
    m->silenceStates = w.array(m->silenceStateCount);
    m->resetStates = w.array(m->resetStateCount);
    m->stateCount = w.count();
    m->successorCount = w.count();
    // Products of counts are formed in 64 bits, since two valid 32-bit counts can multiply past
    // the int32_t range.
    m->states = w.array(2 * static_cast<int64_t>(m->stateCount));
    m->successors = w.array(m->successorCount);
    w.array(2);  // reserved
    m->dim = w.count();
    m->pdfCount = w.count();
    m->gaussianCount = w.count();
    m->componentCount = w.count();
    m->pdfEnds = w.array(m->pdfCount);
    m->components = w.array(2 * static_cast<int64_t>(m->componentCount));
    m->gaussians = w.array(static_cast<int64_t>(m->gaussianCount) * (2 * static_cast<int64_t>(m->dim) + 1));
    m->cmvnDim = w.count();
    m->globalStats = w.array(2 * (static_cast<int64_t>(m->cmvnDim) + 1));
    m->transformRows = w.count();
    m->transform = w.array(static_cast<int64_t>(m->transformRows) * m->dim);
    // The order matters: after a failed walk some array pointers are null, so indicesValid may
    // only run once the walk has succeeded.
    if (w.failed || w.at * 4 != size || !indicesValid(m)) {
        return kBadSize;
    }
    // Allocated after all checks, so a refused block leaves m->cache as the caller set it. A cache
    // the model already holds is not released here; call vadModelFree before loading again.
    m->cache = vadAllocArray<float>(static_cast<size_t>(m->pdfCount));
    if (!m->cache) {
        return kNoCache;
    }
    gmmCacheInvalidate(m);
    return 0;
}

void vadModelFree(VadModel* m) {
    vadFree(m->cache);
    // With the pointer cleared, gmmCacheInvalidate does nothing on a freed model.
    m->cache = nullptr;
}

void gmmCacheInvalidate(VadModel* m) {
    if (m->cache) {
        // Four 0xff bytes form a float NaN, the mark for "not computed", so a plain memset resets
        // the cache.
        std::memset(m->cache, 0xff, sizeof(float) * static_cast<size_t>(m->pdfCount));
    }
}

float gmmLogLikelihood(VadModel* m, const float* frame, int32_t pdf) {
    if (pdf < 0 || pdf >= m->pdfCount) {
        return kNoScore;
    }
    // The cache is keyed by pdf alone and the frame is not compared, so a stale entry would be
    // returned for a new frame without an invalidate in between.
    if (!std::isnan(m->cache[pdf])) {
        return m->cache[pdf];
    }
    const int32_t begin = pdf > 0 ? readInt(m->pdfEnds, pdf - 1) : 0;
    const int32_t end = readInt(m->pdfEnds, pdf);
    // Bytes per Gaussian: gconst, then dim means, then dim weights. With dim 39 that is 4 * 79 =
    // 316.
    const int64_t stride = 4 * (2 * static_cast<int64_t>(m->dim) + 1);
    const int32_t dim = m->dim;
    float acc = kNoScore;
    // A pdf with 10 components is taken as groups of 4, 4 and 2; the last, short group uses the
    // plain loop below.
    for (int32_t c = begin; c < end; c += kGaussiansAtOnce) {
        const int32_t n = end - c < kGaussiansAtOnce ? end - c : kGaussiansAtOnce;
        const uint8_t* gauss[kGaussiansAtOnce];
        for (int32_t i = 0; i < n; ++i) {
            gauss[i] = m->gaussians + readInt(m->components, 2 * (c + i)) * stride;
        }
        float sums[kGaussiansAtOnce] = {};
        if (n == kGaussiansAtOnce) {
            // Four independent sums, each in dimension order: the same values as one Gaussian at a time,
            // without waiting on one long chain of additions.
            const uint8_t* mean0 = gauss[0] + 4;
            const uint8_t* mean1 = gauss[1] + 4;
            const uint8_t* mean2 = gauss[2] + 4;
            const uint8_t* mean3 = gauss[3] + 4;
            const int64_t weights = 4 * static_cast<int64_t>(dim);
            float s0 = 0.0f;
            float s1 = 0.0f;
            float s2 = 0.0f;
            float s3 = 0.0f;
            for (int32_t d = 0; d < dim; ++d) {
                const float x = frame[d];
                const float d0 = x - readFloat(mean0, d);
                const float d1 = x - readFloat(mean1, d);
                const float d2 = x - readFloat(mean2, d);
                const float d3 = x - readFloat(mean3, d);
                s0 += d0 * d0 * readFloat(mean0 + weights, d);
                s1 += d1 * d1 * readFloat(mean1 + weights, d);
                s2 += d2 * d2 * readFloat(mean2 + weights, d);
                s3 += d3 * d3 * readFloat(mean3 + weights, d);
            }
            sums[0] = s0;
            sums[1] = s1;
            sums[2] = s2;
            sums[3] = s3;
        } else {
            for (int32_t i = 0; i < n; ++i) {
                const uint8_t* mean = gauss[i] + 4;
                const uint8_t* weight = mean + 4 * static_cast<int64_t>(dim);
                float sum = 0.0f;
                for (int32_t d = 0; d < dim; ++d) {
                    const float diff = frame[d] - readFloat(mean, d);
                    sum += diff * diff * readFloat(weight, d);
                }
                sums[i] = sum;
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            const float logWeight = readFloat(m->components, 2 * (c + i) + 1);
            const float s = readFloat(gauss[i], 0) + sums[i] + logWeight;
            const float hi = s > acc ? s : acc;
            const float lo = s > acc ? acc : s;
            // Adds two log values as hi + log(1 + exp(lo - hi)). For -5 and -7, diff is -2 and the
            // result is about -4.873. The first component meets acc = -1e30, so diff falls below
            // the floor and acc becomes exactly that component's score.
            const float diff = lo - hi;
            if (diff < kLogAddFloor) {
                acc = hi;
            } else {
                acc = hi + std::log(static_cast<float>(1.0 + std::exp(static_cast<double>(diff))));
            }
        }
    }
    m->cache[pdf] = acc;
    return acc;
}

// Does not check state, which must lie in [0, stateCount); the same holds for
// vadModelSuccessorRange.
int32_t vadModelStatePdf(const VadModel* m, int32_t state) {
    return readInt(m->states, 2 * state);
}

void vadModelSuccessorRange(const VadModel* m, int32_t state, int32_t* begin, int32_t* end) {
    *begin = state > 0 ? readInt(m->states, 2 * (state - 1) + 1) : 0;
    *end = readInt(m->states, 2 * state + 1);
}

int32_t vadModelSuccessor(const VadModel* m, int32_t index) {
    return readInt(m->successors, index);
}

bool vadModelIsSilenceState(const VadModel* m, int32_t state) {
    // State 0 counts as silence without being listed, so the list in the block need not contain
    // it.
    if (state == 0) {
        return true;
    }
    for (int32_t i = 0; i < m->silenceStateCount; ++i) {
        if (readInt(m->silenceStates, i) == state) {
            return true;
        }
    }
    return false;
}

bool vadModelIsResetState(const VadModel* m, int32_t state) {
    for (int32_t i = 0; i < m->resetStateCount; ++i) {
        if (readInt(m->resetStates, i) == state) {
            return true;
        }
    }
    return false;
}

// index runs over both rows laid end to end, from 0 to 2 * (cmvnDim + 1) - 1.
float vadModelGlobalStat(const VadModel* m, int32_t index) {
    return readFloat(m->globalStats, index);
}

}  // namespace yelm
