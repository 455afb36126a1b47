/*
 * Checks the transforms against a slow double-precision DFT and signals whose spectra are known in
 * closed form, and the power spectrum against values worked out by hand. The comparisons run on
 * float data under tolerances that follow the transform size or the signal. The real transform
 * goes through a helper that makes a plan of half the sample count, so those tests also pin the
 * packed layout, in which the second float is the middle bin.
 */
#include "yelm/audio/Srfft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace yelm {
namespace {

using Complex = std::complex<double>;

std::vector<Complex> directDft(const std::vector<Complex>& x) {
    const size_t n = x.size();
    std::vector<Complex> out(n);
    for (size_t k = 0; k < n; ++k) {
        Complex acc = 0.0;
        // Reducing j * k modulo n keeps the angle within one turn, where little precision is lost:
        // for n = 1024 and j = k = 1023 the product 1046529 becomes 1.
        for (size_t j = 0; j < n; ++j) {
            acc += x[j] *
                   std::polar(1.0, -2.0 * M_PI * static_cast<double>((j * k) % n) / static_cast<double>(n));
        }
        out[k] = acc;
    }
    return out;
}

// Owns a plan for the length of a scope. The member initialiser zeroes the plan before
// srfftPlanInit runs, so the destructor finds null pointers after a refused size too.
struct Plan {
    explicit Plan(int32_t n) { ok = srfftPlanInit(&plan, n) != nullptr; }
    ~Plan() { srfftPlanFree(&plan); }
    SrfftPlan plan{};
    bool ok;
};

// Runs the packed real transform of x (N samples) and returns data.
std::vector<float> realFft(std::vector<float> x) {
    const int32_t N = static_cast<int32_t>(x.size());
    // N real samples need a plan of N/2 complex points and N/2 floats of scratch. The checks are
    // EXPECT because a function that returns a value cannot hold a fatal assertion.
    Plan p(N / 2);
    EXPECT_TRUE(p.ok);
    std::vector<float> scratch(static_cast<size_t>(N / 2));
    EXPECT_EQ(srfft(x.data(), N, scratch.data(), &p.plan), 0);
    return x;
}

TEST(SrfftTest, PlanOf256PointsHasSeedAndFiveStageTables) {
    Plan p(256);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.plan.size, 256);
    EXPECT_EQ(p.plan.log2Size, 8);
    // log2Size is 8, so the seed covers 4 bits and 16 entries: 3 is 0011, reversed 1100, which is
    // 12.
    const int32_t seed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(p.plan.bitReverseSeed[i], seed[i]) << i;
    }
    // Tables for m = 256, 128, 64, 32, 16; the one for m = 16 holds k = 1 and k = 3 (k = m/8 is left out).
    ASSERT_EQ(p.plan.twiddleTableCount, 5);
    const float* t16 = p.plan.twiddles[4];
    const double a1 = 2.0 * M_PI / 16.0;
    const double a3 = 2.0 * M_PI * 3.0 / 16.0;
    // The four rows hold m/4 - 2 = 2 values each and follow one another in a single array.
    const double expected[8] = {std::cos(a1),     std::cos(a3),     std::sin(a1),     std::sin(a3),
                                std::cos(3 * a1), std::cos(3 * a3), std::sin(3 * a1), std::sin(3 * a3)};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(t16[i], expected[i], 1e-6) << i;
    }
}

TEST(SrfftTest, PlanRefusesSizesThatAreNotPowersOfTwo) {
    for (int32_t n : {0, -4, 3, 12, 255}) {
        SrfftPlan plan{};
        EXPECT_EQ(srfftPlanInit(&plan, n), nullptr) << n;
        EXPECT_EQ(plan.bitReverseSeed, nullptr);
        EXPECT_EQ(plan.twiddles, nullptr);
    }
}

TEST(SrfftTest, ComplexTransformMatchesDirectDft) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // Sizes below 16 have no twiddle table, so the loop covers those cases as well as the general
    // stages.
    for (int32_t n = 1; n <= 1024; n *= 2) {
        std::vector<float> data(static_cast<size_t>(2 * n));
        std::vector<Complex> x(static_cast<size_t>(n));
        for (int32_t j = 0; j < n; ++j) {
            data[2 * j] = value(rng);
            data[2 * j + 1] = value(rng);
            // The reference input is built from the stored floats, so both transforms see
            // identical values.
            x[j] = Complex(data[2 * j], data[2 * j + 1]);
        }
        Plan p(n);
        ASSERT_TRUE(p.ok) << n;
        std::vector<float> scratch(static_cast<size_t>(n));
        srfftComplex(&p.plan, data.data(), scratch.data());
        const std::vector<Complex> want = directDft(x);
        // The bound grows with the size: 1.2e-5 for one point, about 2.06e-3 for 1024.
        const double tolerance = 2e-6 * n + 1e-5;
        for (int32_t k = 0; k < n; ++k) {
            ASSERT_NEAR(data[2 * k], want[k].real(), tolerance) << "n=" << n << " k=" << k;
            ASSERT_NEAR(data[2 * k + 1], want[k].imag(), tolerance) << "n=" << n << " k=" << k;
        }
    }
}

TEST(SrfftTest, RealTransformMatchesDirectDftInPackedForm) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    for (int32_t N = 4; N <= 1024; N *= 2) {
        std::vector<float> x(static_cast<size_t>(N));
        std::vector<Complex> xc(static_cast<size_t>(N));
        for (int32_t j = 0; j < N; ++j) {
            x[j] = value(rng);
            xc[j] = x[j];
        }
        const std::vector<float> got = realFft(x);
        const std::vector<Complex> want = directDft(xc);
        // Samples reach 1000 in magnitude, so the bound of the complex test is scaled by 1000.
        const double tolerance = 1000.0 * (2e-6 * N + 1e-5);
        EXPECT_NEAR(got[0], want[0].real(), tolerance) << N;
        // A[0] and A[N/2] of real input have no imaginary part, which leaves data[1] free for the
        // second; the loop below therefore starts at 1.
        EXPECT_NEAR(got[1], want[N / 2].real(), tolerance) << N;
        for (int32_t k = 1; k < N / 2; ++k) {
            ASSERT_NEAR(got[2 * k], want[k].real(), tolerance) << "N=" << N << " k=" << k;
            ASSERT_NEAR(got[2 * k + 1], want[k].imag(), tolerance) << "N=" << N << " k=" << k;
        }
    }
}

TEST(SrfftTest, KnownSignalsOf512Samples) {
    // Unit impulse: flat spectrum of ones, power 1 everywhere.
    std::vector<float> impulse(512, 0.0f);
    impulse[0] = 1.0f;
    std::vector<float> d = realFft(impulse);
    EXPECT_FLOAT_EQ(d[0], 1.0f);
    EXPECT_FLOAT_EQ(d[1], 1.0f);
    for (int k = 1; k < 256; ++k) {
        EXPECT_NEAR(d[2 * k], 1.0f, 1e-6) << k;
        EXPECT_NEAR(d[2 * k + 1], 0.0f, 1e-6) << k;
    }
    computePowerSpectrum(d.data(), 512);
    for (int k = 0; k <= 256; ++k) {
        EXPECT_NEAR(d[k], 1.0f, 1e-5) << k;
    }

    // Constant: everything in A[0].
    d = realFft(std::vector<float>(512, 1.0f));
    EXPECT_FLOAT_EQ(d[0], 512.0f);
    for (int i = 1; i < 512; ++i) {
        EXPECT_NEAR(d[i], 0.0f, 1e-3) << i;
    }

    // cos at bin 5: A[5] = 256, power 65536 at index 5.
    std::vector<float> x(512);
    for (int j = 0; j < 512; ++j) {
        x[j] = static_cast<float>(std::cos(2.0 * M_PI * 5.0 * j / 512.0));
    }
    d = realFft(x);
    EXPECT_NEAR(d[10], 256.0f, 1e-3);
    EXPECT_NEAR(d[11], 0.0f, 1e-3);
    computePowerSpectrum(d.data(), 512);
    // Squaring magnifies the error: 1e-3 on an amplitude of 256 becomes about 2 * 256 * 1e-3 =
    // 0.5.
    EXPECT_NEAR(d[5], 65536.0f, 0.5f);
    EXPECT_NEAR(d[4], 0.0f, 1e-3);

    // sin at the quarter-length bin: A[128] = -256 i.
    for (int j = 0; j < 512; ++j) {
        x[j] = static_cast<float>(std::sin(2.0 * M_PI * 128.0 * j / 512.0));
    }
    // The samples run 0, 1, 0, -1. The negative imaginary part fixes the sign of the exponent,
    // since the conjugate kernel would give +256.
    d = realFft(x);
    EXPECT_NEAR(d[256], 0.0f, 1e-3);
    EXPECT_NEAR(d[257], -256.0f, 1e-3);
}

TEST(SrfftTest, PowerSpectrumKeepsEndsAndTail) {
    std::vector<float> d(16);
    for (int i = 0; i < 16; ++i) {
        d[i] = static_cast<float>(i + 1);
    }
    // P[1] lands on the slot that holds A[8], so data[1] has to be read before it is overwritten;
    // the result 4 in d[8] shows that it was.
    computePowerSpectrum(d.data(), 16);
    EXPECT_FLOAT_EQ(d[0], 1.0f);  // data[0]^2
    EXPECT_FLOAT_EQ(d[8], 4.0f);  // data[1]^2
    EXPECT_FLOAT_EQ(d[1], 9.0f + 16.0f);
    EXPECT_FLOAT_EQ(d[7], 15.0f * 15.0f + 16.0f * 16.0f);
    EXPECT_FLOAT_EQ(d[9], 10.0f);  // beyond h: untouched
}

}  // namespace
}  // namespace yelm
