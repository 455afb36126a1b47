// Split-radix FFT kernel of the voice-activity detector: a forward real transform of N points computed
// through an N/2-point complex split-radix transform, and the power spectrum of its packed output.
//
// A plan is made once per size; transforms then work in place with the caller's scratch and allocate nothing.
// Everything is single precision. A plan is read-only during transforms and may be shared by one thread at a
// time.
#pragma once

#include <cstdint>

namespace yelm {

struct SrfftPlan {
    int32_t size;             // n, the number of complex points
    int32_t log2Size;         // halvings that bring n down to 1
    int32_t* bitReverseSeed;  // 0 .. 2^ceil(log2Size/2) - 1 in bit-reversed order
    // One table per butterfly stage of size m = 2^log2Size down to 16, for k = 1 .. m/4 - 1 except m/8: four
    // rows of m/4 - 2 values, cos(2 pi k/m), sin(2 pi k/m), cos(3 2 pi k/m) and sin(3 2 pi k/m), in k order.
    float** twiddles;
    int32_t twiddleTableCount;
    // The index pairs (i, j), i < j, that the bit-reversal permutation swaps, worked out once from the seed.
    int32_t* swapPairs;
    int32_t swapCount;
};

// Fills the plan for n complex points (a power of two) and returns it; null when n is not a power of two or
// an allocation fails, with nothing left allocated.
SrfftPlan* srfftPlanInit(SrfftPlan* plan, int32_t n);

// Frees the seed and the tables, not the plan object.
void srfftPlanFree(SrfftPlan* plan);

// In-place forward complex FFT (kernel e^(-2 pi i jk/n), unscaled) of n interleaved points; scratch holds n
// floats.
void srfftComplex(const SrfftPlan* plan, float* data, float* scratch);

// In-place forward real FFT of N = 2n samples. Packed result: data[0] = A[0], data[1] = A[N/2], then Re and
// Im of A[1 .. N/2 - 1]. Returns 0, or -1 when N does not match the plan.
int srfft(float* data, int32_t N, float* scratch, const SrfftPlan* plan);

// Turns the packed output of srfft into the N/2 + 1 power values P[0 .. N/2] in place.
void computePowerSpectrum(float* data, int32_t N);

}  // namespace yelm
