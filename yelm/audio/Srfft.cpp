#include "yelm/audio/Srfft.h"

#include <cmath>
#include <cstring>

#include "yelm/audio/VadAlloc.h"

namespace yelm {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kSqrtHalf = 0.70710678118654752440f;

int32_t reverseBits(int32_t value, int32_t bits) {
    int32_t out = 0;
    for (int32_t b = 0; b < bits; ++b) {
        out = (out << 1) | ((value >> b) & 1);
    }
    return out;
}

// Index of twiddle k in the table of stage m (k = m/8 is not stored).
inline int32_t twiddleIndex(int32_t k, int32_t m) {
    return k < m / 8 ? k - 1 : k - 2;
}

// Number of swaps of the bit-reversal permutation of the plan; with pairs, also lists them.
int32_t bitReversalSwaps(const SrfftPlan* plan, int32_t* pairs) {
    const int32_t m = plan->log2Size;
    const int32_t c = (m + 1) / 2;
    const int32_t h = m - c;  // bits of the high part
    const int32_t* seed = plan->bitReverseSeed;
    const int32_t highCount = 1 << h;
    const int32_t lowCount = 1 << c;
    int32_t count = 0;
    for (int32_t a = 0; a < highCount; ++a) {
        // With an odd bit count the high part has one bit less than the seed covers.
        const int32_t revA = (h == c) ? seed[a] : (seed[a] >> 1);
        for (int32_t b = 0; b < lowCount; ++b) {
            const int32_t i = (a << c) | b;
            const int32_t j = (seed[b] << h) | revA;
            if (i < j) {
                if (pairs) {
                    pairs[2 * count] = i;
                    pairs[2 * count + 1] = j;
                }
                ++count;
            }
        }
    }
    return count;
}

void bitReverse(const SrfftPlan* plan, float* re, float* im) {
    const int32_t* pairs = plan->swapPairs;
    for (int32_t k = 0; k < plan->swapCount; ++k) {
        const int32_t i = pairs[2 * k];
        const int32_t j = pairs[2 * k + 1];
        const float tr = re[i];
        re[i] = re[j];
        re[j] = tr;
        const float ti = im[i];
        im[i] = im[j];
        im[j] = ti;
    }
}

// One L-shaped butterfly of the decimation in frequency (forward kernel).
inline void butterfly(float* x, float* y, int32_t i0, int32_t n4, float cc1, float ss1, float cc3,
                      float ss3) {
    const int32_t i1 = i0 + n4;
    const int32_t i2 = i1 + n4;
    const int32_t i3 = i2 + n4;
    float r1 = x[i0] - x[i2];
    x[i0] += x[i2];
    float r2 = x[i1] - x[i3];
    x[i1] += x[i3];
    const float s1 = y[i0] - y[i2];
    y[i0] += y[i2];
    float s2 = y[i1] - y[i3];
    y[i1] += y[i3];
    const float s3 = r1 - s2;
    r1 += s2;
    s2 = r2 - s1;
    r2 += s1;
    x[i2] = r1 * cc1 - s2 * ss1;
    y[i2] = -s2 * cc1 - r1 * ss1;
    x[i3] = s3 * cc3 + r2 * ss3;
    y[i3] = r2 * cc3 - s3 * ss3;
}

// Decimation in frequency over separate real and imaginary arrays; the result is in bit-reversed order.
void splitRadix(const SrfftPlan* plan, float* x, float* y) {
    const int32_t n = plan->size;
    int32_t n2 = 2 * n;
    int32_t table = 0;
    for (int32_t stage = 0; stage + 1 < plan->log2Size; ++stage) {
        n2 /= 2;
        const int32_t n4 = n2 / 4;
        const int32_t n8 = n2 / 8;
        const float* tw = n2 >= 16 ? plan->twiddles[table++] : nullptr;
        // A table is four rows of n4 - 2 values (cos a, sin a, cos 3a, sin 3a), each holding k = 1 .. n8 - 1, then
        // k = n8 + 1 .. n4 - 1 (see twiddleIndex).
        const int32_t rows = n4 - 2;
        // The blocks of this stage start at the L-shaped positions that the classic index walk visits.
        for (int32_t is = 0, id = 2 * n2; is < n - 1; is = 2 * id - n2, id *= 4) {
            for (int32_t base = is; base < n - 1; base += id) {
                butterfly(x, y, base, n4, 1.0f, 0.0f, 1.0f, 0.0f);
                if (n8 > 0 && n4 > 1) {
                    for (int32_t j = 1; j < n8; ++j) {
                        const int32_t k = j - 1;
                        butterfly(x, y, base + j, n4, tw[k], tw[rows + k], tw[2 * rows + k],
                                  tw[3 * rows + k]);
                    }
                    butterfly(x, y, base + n8, n4, kSqrtHalf, kSqrtHalf, -kSqrtHalf, kSqrtHalf);
                    for (int32_t j = n8 + 1; j < n4; ++j) {
                        const int32_t k = j - 2;
                        butterfly(x, y, base + j, n4, tw[k], tw[rows + k], tw[2 * rows + k],
                                  tw[3 * rows + k]);
                    }
                }
            }
        }
    }
    // Last stage: length-2 butterflies.
    int32_t is = 0;
    int32_t id = 4;
    while (is < n - 1) {
        for (int32_t i0 = is; i0 + 1 < n; i0 += id) {
            const int32_t i1 = i0 + 1;
            const float r1 = x[i0];
            x[i0] = r1 + x[i1];
            x[i1] = r1 - x[i1];
            const float s1 = y[i0];
            y[i0] = s1 + y[i1];
            y[i1] = s1 - y[i1];
        }
        is = 2 * id - 2;
        id *= 4;
    }
}

}  // namespace

SrfftPlan* srfftPlanInit(SrfftPlan* plan, int32_t n) {
    std::memset(plan, 0, sizeof *plan);
    if (n < 1 || (n & (n - 1)) != 0) {
        return nullptr;
    }
    plan->size = n;
    int32_t log2 = 0;
    while ((1 << (log2 + 1)) <= n) {
        ++log2;
    }
    plan->log2Size = log2;

    const int32_t seedBits = (log2 + 1) / 2;
    const int32_t seedCount = 1 << seedBits;
    plan->bitReverseSeed = vadAllocArray<int32_t>(static_cast<size_t>(seedCount));
    if (!plan->bitReverseSeed) {
        srfftPlanFree(plan);
        return nullptr;
    }
    for (int32_t k = 0; k < seedCount; ++k) {
        plan->bitReverseSeed[k] = reverseBits(k, seedBits);
    }
    plan->swapCount = bitReversalSwaps(plan, nullptr);
    plan->swapPairs = vadAllocArray<int32_t>(static_cast<size_t>(2 * plan->swapCount));
    if (!plan->swapPairs) {
        srfftPlanFree(plan);
        return nullptr;
    }
    bitReversalSwaps(plan, plan->swapPairs);

    if (log2 >= 4) {
        plan->twiddleTableCount = log2 - 3;
        plan->twiddles = vadAllocArray<float*>(static_cast<size_t>(plan->twiddleTableCount));
        if (!plan->twiddles) {
            srfftPlanFree(plan);
            return nullptr;
        }
        for (int32_t t = 0; t < plan->twiddleTableCount; ++t) {
            const int32_t m = 1 << (log2 - t);
            float* table = vadAllocArray<float>(static_cast<size_t>(4 * (m / 4 - 2)));
            if (!table) {
                srfftPlanFree(plan);
                return nullptr;
            }
            plan->twiddles[t] = table;
            for (int32_t k = 1; k < m / 4; ++k) {
                if (k * 8 == m) {
                    continue;
                }
                const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(m);
                const float a3 = 3.0f * a;
                const int32_t rows = m / 4 - 2;
                const int32_t at = twiddleIndex(k, m);
                table[at] = std::cos(a);
                table[rows + at] = std::sin(a);
                table[2 * rows + at] = std::cos(a3);
                table[3 * rows + at] = std::sin(a3);
            }
        }
    }
    return plan;
}

void srfftPlanFree(SrfftPlan* plan) {
    if (!plan) {
        return;
    }
    if (plan->twiddles) {
        for (int32_t t = 0; t < plan->twiddleTableCount; ++t) {
            vadFree(plan->twiddles[t]);
        }
    }
    vadFree(plan->twiddles);
    vadFree(plan->bitReverseSeed);
    vadFree(plan->swapPairs);
    plan->swapPairs = nullptr;
    plan->swapCount = 0;
    plan->twiddles = nullptr;
    plan->bitReverseSeed = nullptr;
    plan->twiddleTableCount = 0;
}

void srfftComplex(const SrfftPlan* plan, float* data, float* scratch) {
    const int32_t n = plan->size;
    for (int32_t k = 0; k < n; ++k) {
        scratch[k] = data[2 * k + 1];
    }
    for (int32_t k = 0; k < n; ++k) {
        data[k] = data[2 * k];
    }
    std::memcpy(data + n, scratch, sizeof(float) * static_cast<size_t>(n));
    float* re = data;
    float* im = data + n;
    if (n > 1) {
        splitRadix(plan, re, im);
    }
    if (plan->log2Size > 1) {
        bitReverse(plan, re, im);
    }
    std::memcpy(scratch, im, sizeof(float) * static_cast<size_t>(n));
    for (int32_t k = n - 1; k >= 0; --k) {
        data[2 * k] = data[k];
        data[2 * k + 1] = scratch[k];
    }
}

int srfft(float* data, int32_t N, float* scratch, const SrfftPlan* plan) {
    if (N != 2 * plan->size) {
        return -1;
    }
    const int32_t n = plan->size;
    srfftComplex(plan, data, scratch);

    const float angle = kTwoPi / static_cast<float>(N);
    const float stepRe = std::cos(angle);
    const float stepIm = -std::sin(angle);
    float wRe = 1.0f;
    float wIm = 0.0f;
    for (int32_t k = 1; k <= N / 4; ++k) {
        const float nextRe = wRe * stepRe - wIm * stepIm;
        wIm = wRe * stepIm + wIm * stepRe;
        wRe = nextRe;

        const float bkRe = data[2 * k];
        const float bkIm = data[2 * k + 1];
        const float bnRe = data[2 * (n - k)];
        const float bnIm = data[2 * (n - k) + 1];
        // C = (B[k] + conj(B[n-k])) / 2, D = -i (B[k] - conj(B[n-k])) / 2.
        const float cRe = 0.5f * (bkRe + bnRe);
        const float cIm = 0.5f * (bkIm - bnIm);
        const float dRe = 0.5f * (bkIm + bnIm);
        const float dIm = -0.5f * (bkRe - bnRe);
        const float wdRe = wRe * dRe - wIm * dIm;
        const float wdIm = wRe * dIm + wIm * dRe;
        data[2 * k] = cRe + wdRe;
        data[2 * k + 1] = cIm + wdIm;
        if (k < N / 4) {
            // conj(C) - conj(w) conj(D) = conj(C - w D)
            data[2 * (n - k)] = cRe - wdRe;
            data[2 * (n - k) + 1] = -(cIm - wdIm);
        }
    }
    const float b0Re = data[0];
    const float b0Im = data[1];
    data[0] = b0Re + b0Im;
    data[1] = b0Re - b0Im;
    return 0;
}

void computePowerSpectrum(float* data, int32_t N) {
    const int32_t h = N / 2;
    const float a0 = data[0] * data[0];
    const float ah = data[1] * data[1];
    for (int32_t k = 1; k < h; ++k) {
        data[k] = data[2 * k] * data[2 * k] + data[2 * k + 1] * data[2 * k + 1];
    }
    data[0] = a0;
    data[h] = ah;
}

}  // namespace yelm
