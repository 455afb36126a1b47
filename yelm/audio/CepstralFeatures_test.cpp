/*
 * Checks cepstra, their deltas and the sliding mean normalisation against values worked out
 * separately in the tests. Random streams are cut into packs in several ways and the joined output
 * must match a whole-stream reference, so the history carried between packs is tested as well as
 * single calls. Each fixture owns one state object, set up before a test and freed after it, and
 * results depend on the order of the packs and the start, continue and end flags sent with them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "yelm/audio/DeltaFeatures.h"
#include "yelm/audio/SlidingCmvn.h"
#include "yelm/audio/VadPack.h"

namespace yelm {
namespace {

constexpr int N = kCepstrumCount;
using Frames = std::vector<std::vector<float>>;

class Deltas : public ::testing::Test {
  protected:
    // A failed init here skips the test body, yet TearDown still runs and releases whatever was
    // allocated.
    void SetUp() override { ASSERT_EQ(deltaFeaturesInit(&df), 0); }
    void TearDown() override { deltaFeaturesFree(&df); }

    // Feeds frames[from, from + count) and returns the finished frames.
    Frames feed(const Frames& frames, size_t from, size_t count, int32_t flag) {
        std::vector<float> flat;
        for (size_t i = from; i < from + count; ++i) {
            flat.insert(flat.end(), frames[i].begin(), frames[i].end());
        }
        // The call leaves its result in df.output, which the next pack overwrites, so the frames
        // are copied out below as 39 values each.
        computeDeltas(&df, flat.data(), N, static_cast<int32_t>(count), flag);
        Frames out;
        for (int32_t k = 0; k < df.outputFrames; ++k) {
            out.emplace_back(df.output + k * 3 * N, df.output + (k + 1) * 3 * N);
        }
        return out;
    }
    DeltaFeatures df{};
};

Frames randomFrames(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> v(-10.0f, 10.0f);
    Frames f(count, std::vector<float>(N));
    for (auto& frame : f) {
        for (float& x : frame) {
            x = v(rng);
        }
    }
    return f;
}

// Delta and delta-delta of a whole stream, worked out on the stream padded with four copies of its first
// frame before and four of its last after: frame k gets the delta centred on it and the delta of those
// deltas.
Frames referenceFeatures(const Frames& c) {
    const int T = static_cast<int>(c.size());
    // Two of the four copies feed the delta and two more feed the delta of deltas: for frame 0 the
    // second pass needs the delta of frame -2, which itself reads frame -4.
    Frames padded(4, c.front());
    padded.insert(padded.end(), c.begin(), c.end());
    padded.insert(padded.end(), 4, c.back());
    const double w[5] = {-0.2, -0.1, 0.0, 0.1, 0.2};
    auto delta = [&](const Frames& s, int p) {
        std::vector<float> d(N, 0.0f);
        for (int i = 0; i < N; ++i) {
            double acc = 0.0;
            for (int j = 0; j < 5; ++j) {
                acc += w[j] * s[static_cast<size_t>(p - 2 + j)][static_cast<size_t>(i)];
            }
            d[static_cast<size_t>(i)] = static_cast<float>(acc);
        }
        return d;
    };
    // d[i] is the delta of stream frame i - 2, for frames -2 .. T + 1.
    Frames d;
    for (int i = 0; i < T + 4; ++i) {
        d.push_back(delta(padded, i + 2));
    }
    Frames out;
    for (int k = 0; k < T; ++k) {
        std::vector<float> f = c[static_cast<size_t>(k)];
        const std::vector<float>& dk = d[static_cast<size_t>(k + 2)];
        f.insert(f.end(), dk.begin(), dk.end());
        const std::vector<float> e = delta(d, k + 2);
        f.insert(f.end(), e.begin(), e.end());
        out.push_back(f);
    }
    return out;
}

TEST(CepstraTest, TransformIsTheOrthonormalDct) {
    DeltaFeatures df{};
    ASSERT_EQ(deltaFeaturesInit(&df), 0);
    EXPECT_EQ(df.cepstrumCount, 13);
    EXPECT_EQ(df.outputDim, 39);
    EXPECT_EQ(df.melCount, 23);
    for (int i = 0; i < N; ++i) {
        for (int k = 0; k < N; ++k) {
            double dot = 0.0;
            for (int j = 0; j < 23; ++j) {
                // Row times row must give the identity, 1 on the diagonal and 0 elsewhere. Only 13
                // of 23 possible rows exist, so the columns are not orthonormal and only rows are
                // compared.
                dot += static_cast<double>(df.dct[i][j]) * df.dct[k][j];
            }
            EXPECT_NEAR(dot, i == k ? 1.0 : 0.0, 1e-5) << i << " " << k;
        }
    }
    EXPECT_FLOAT_EQ(df.dct[0][5], std::sqrt(1.0f / 23.0f));
    EXPECT_NEAR(df.dct[1][0], std::sqrt(2.0 / 23.0) * std::cos(0.5 * M_PI / 23.0), 1e-6);
    deltaFeaturesFree(&df);
}

TEST(CepstraTest, ConstantEnergiesGiveOnlyTheFirstCoefficient) {
    DeltaFeatures df{};
    ASSERT_EQ(deltaFeaturesInit(&df), 0);
    std::vector<float> mel(3 * 23, 2.0f);
    ASSERT_EQ(computeCepstra(&df, mel.data(), 23, 3), 0);
    EXPECT_EQ(df.packFrames, 3);
    for (int f = 0; f < 3; ++f) {
        // Row 0 sums 23 equal terms, 2 * 23 * sqrt(1/23) = 2 * sqrt(23), about 9.59; every other
        // row is a cosine that sums to zero over the 23 points.
        EXPECT_NEAR(df.cepstra[f * N], 2.0 * std::sqrt(23.0), 1e-4);
        for (int i = 1; i < N; ++i) {
            EXPECT_NEAR(df.cepstra[f * N + i], 0.0, 1e-4) << i;
        }
    }
    deltaFeaturesFree(&df);
}

TEST(CepstraTest, PackLimits) {
    DeltaFeatures df{};
    ASSERT_EQ(deltaFeaturesInit(&df), 0);
    std::vector<float> mel(1001 * 81, 1.0f);
    struct Case {
        int32_t values, frames;
        int rc;
    };
    // 22 values per frame would make the transform read past the pack.
    const Case cases[] = {{23, 1000, 0}, {23, 1001, -92}, {81, 1, -92}, {80, 1, 0}, {22, 1, -92}, {23, 0, 0}};
    for (const Case& c : cases) {
        df.packFrames = -7;
        EXPECT_EQ(computeCepstra(&df, mel.data(), c.values, c.frames), c.rc) << c.values << " " << c.frames;
        if (c.rc != 0 || c.frames == 0) {
            EXPECT_EQ(df.packFrames, -7) << "a refused or empty pack changes nothing";
        }
    }
    deltaFeaturesFree(&df);
}

TEST_F(Deltas, FramesFinishAcrossPacksAsOneStream) {
    const Frames c = randomFrames(40, 3);
    const Frames want = referenceFeatures(c);
    struct Case {
        std::vector<size_t> packs;  // the last pack is PACK_END
    };
    // Every split adds up to 40 frames and starts with at least the four a first pack needs. With
    // {7, 5, 9, 19} the finished counts are 3, 5, 9 and 23, again 40; the one-frame packs check
    // that history survives packs shorter than itself.
    const Case cases[] = {{{40}}, {{5, 35}}, {{7, 5, 9, 19}}, {{10, 1, 1, 28}}, {{20, 20}}};
    for (const Case& cs : cases) {
        Frames got;
        size_t from = 0;
        for (size_t i = 0; i < cs.packs.size(); ++i) {
            const bool first = i == 0;
            const bool last = i + 1 == cs.packs.size();
            // Being first wins over being last, so a single pack is sent as PACK_START and its
            // last four frames are never finished.
            const int32_t flag = first ? PACK_START : (last ? PACK_END : PACK_CONTINUE);
            const Frames out = feed(c, from, cs.packs[i], flag);
            const size_t T = cs.packs[i];
            // First pack: T - 4; continuing: T; last: T + 4 (a single-pack stream has no last pack here).
            if (first) {
                EXPECT_EQ(out.size(), T - 4);
            } else if (last) {
                EXPECT_EQ(out.size(), T + 4);
            } else {
                EXPECT_EQ(out.size(), T);
            }
            got.insert(got.end(), out.begin(), out.end());
            from += T;
        }
        if (cs.packs.size() == 1) {
            continue;
        }
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            for (size_t i = 0; i < 3 * N; ++i) {
                ASSERT_NEAR(got[k][i], want[k][i], 1e-4) << "frame " << k << " value " << i;
            }
        }
        EXPECT_EQ(df.cepstrumHistoryFrames, 0);
        EXPECT_EQ(df.deltaHistoryFrames, 0);
    }
}

TEST_F(Deltas, FirstDeltaRepeatsTheFirstFrame) {
    Frames c(6, std::vector<float>(N, 0.0f));
    for (size_t i = 0; i < 6; ++i) {
        c[i][0] = static_cast<float>(i + 1);  // 1, 2, 3, ...
    }
    const Frames out = feed(c, 0, 6, PACK_START);
    ASSERT_EQ(out.size(), 2u);
    // -0.2 c0 - 0.1 c0 + 0.1 c1 + 0.2 c2 with c0 used three times (twice as padding, once at the centre).
    EXPECT_NEAR(out[0][N], -0.2f * 1 - 0.1f * 1 + 0.1f * 2 + 0.2f * 3, 1e-6);
    EXPECT_EQ(out[0][0], 1.0f);
    EXPECT_EQ(out[1][0], 2.0f);
}

TEST_F(Deltas, PacksWithoutHistoryOrFramesFinishNothing) {
    const Frames c = randomFrames(10, 5);
    // Without a preceding PACK_START there are no four frames of history, so nothing can finish.
    EXPECT_TRUE(feed(c, 0, 10, PACK_CONTINUE).empty());
    EXPECT_TRUE(feed(c, 0, 10, PACK_END).empty());
    EXPECT_EQ(feed(c, 0, 10, PACK_START).size(), 6u);
    // An empty pack finishes nothing but leaves the history in place; the reset is what makes the
    // next pack unusable.
    EXPECT_TRUE(feed(c, 0, 0, PACK_CONTINUE).empty());
    deltaFeaturesReset(&df);
    EXPECT_TRUE(feed(c, 0, 10, PACK_CONTINUE).empty());
}

class Cmvn : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two rows of 14: the first holds the sums of the 13 coefficients followed by the frame
        // count at stats[13]. The mean is sum over count, here 30000 / 600 = 50 for coefficient 0
        // and -6000 / 600 = -10 for coefficient 1; the second row stays zero.
        stats.assign(2 * (N + 1), 0.0f);
        stats[0] = 600.0f * 50.0f;  // coefficient 0 averages 50
        stats[1] = -600.0f * 10.0f;
        stats[N] = 600.0f;
        ASSERT_EQ(cmvnInit(&cmvn, stats.data(), N + 1), 0);
    }
    void TearDown() override { cmvnFree(&cmvn); }
    // Sends one frame as a pack of its own; the frame is normalised in place and coefficient 0 is
    // returned.
    float run(float x0, int32_t flag) {
        std::vector<float> frame(N, 0.0f);
        frame[0] = x0;
        frame[1] = x0;
        EXPECT_EQ(cmvnProcessPack(&cmvn, frame.data(), N, 1, N, flag), 0);
        return frame[0];
    }
    std::vector<float> stats;
    SlidingCmvn cmvn{};
};

TEST_F(Cmvn, YoungWindowIsToppedUpWithGlobalStatistics) {
    EXPECT_EQ(cmvn.window, 600);
    EXPECT_EQ(cmvn.normalizeVariance, 0);
    // Frame n (from 1): the window holds n frames plus min(200, 600 - n) frames of the global mean.
    std::vector<double> history;
    for (int n = 1; n <= 700; ++n) {
        const float x = static_cast<float>(n % 17);
        history.push_back(x);
        const float got = run(x, n == 1 ? PACK_START : PACK_CONTINUE);
        const int inWindow = std::min(n, 600);
        double sum = 0.0;
        for (int i = n - inWindow; i < n; ++i) {
            sum += history[static_cast<size_t>(i)];
        }
        // Up to frame 400 the prior counts as 200 frames, then it shrinks, to 100 at frame 500 and
        // 0 from frame 600. Frame 1 has x = 1 and mean (1 + 200 * 50) / 201 = 49.76, so the result
        // is about -48.76.
        const double prior = std::min(200.0, 600.0 - inWindow);
        const double mean = (sum + (prior > 0 ? prior * 50.0 : 0.0)) / (inWindow + std::max(prior, 0.0));
        ASSERT_NEAR(got, x - mean, 2e-3) << "frame " << n;
    }
}

TEST_F(Cmvn, ConstantInputIsNotZeroWhileTheWindowIsYoung) {
    float first = run(20.0f, PACK_START);
    // The mean is (20 + 10000) / 201 = 49.85, so the first frame comes out near -29.85 although
    // the input never changes.
    EXPECT_NEAR(first, 20.0 - (20.0 + 200.0 * 50.0) / 201.0, 1e-3);
    float last = 0.0f;
    for (int n = 2; n <= 600; ++n) {
        last = run(20.0f, PACK_CONTINUE);
    }
    EXPECT_NEAR(last, 0.0f, 1e-3);
}

TEST_F(Cmvn, StartAndEndResetTheWindow) {
    run(20.0f, PACK_START);
    for (int n = 0; n < 100; ++n) {
        run(30.0f, PACK_CONTINUE);
    }
    // The closing frame is still measured against the frames before it; the reset follows, which
    // is why it differs from the same value sent afterwards.
    const float afterEnd = run(30.0f, PACK_END);
    EXPECT_EQ(cmvn.framesSeen, 0);
    const float fresh = run(30.0f, PACK_CONTINUE);
    EXPECT_NEAR(fresh, 30.0 - (30.0 + 200.0 * 50.0) / 201.0, 1e-3);
    EXPECT_NE(afterEnd, fresh);
    EXPECT_EQ(run(30.0f, PACK_START), run(30.0f, PACK_START));
}

TEST_F(Cmvn, OversizedPacksChangeNothing) {
    std::vector<float> frames(1001 * 81, 3.0f);
    struct Case {
        int32_t dim, count;
    };
    const Case cases[] = {{81, 1}, {13, 1001}, {14, 1}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(cmvnProcessPack(&cmvn, frames.data(), c.dim, c.count, c.dim, PACK_START), -90);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "This pack is too big\n");
        EXPECT_EQ(frames[0], 3.0f);
        EXPECT_EQ(cmvn.framesSeen, 0);
    }
}

TEST(CmvnHelpersTest, VectorHelpers) {
    std::vector<float> y = {1, 2, 3};
    const std::vector<float> x = {2, 3, 4};
    // Each step works on the result of the one before. For the first element, 1 + 2 * 2 = 5, then
    // 5 - 2 * 2 = 1, then 0.5 * 1 * 2 = 1. The values are exact in float, so equality is tested
    // directly.
    vecAddScaled(y.data(), 2.0f, x.data(), 3);
    EXPECT_EQ(y, (std::vector<float>{5, 8, 11}));
    vecAddScaledSquares(y.data(), -1.0f, x.data(), 3);
    EXPECT_EQ(y, (std::vector<float>{1, -1, -5}));
    vecMulScaled(y.data(), 0.5f, x.data(), 3);
    EXPECT_EQ(y, (std::vector<float>{1, -1.5f, -10}));
}

}  // namespace
}  // namespace yelm
