/*
 * Checks the pitch tracker at two depths: pitchOf runs whole signals through the spectral front
 * end, while the Tracker fixture drives one bare tracker and inspects its fields. Tests that feed
 * frames keep the order StartPitch, ProcessPitch frame by frame, then OutputPitch. Others write
 * the autocorrelation, candidates or paths by hand and call a single step, so its arithmetic can
 * be followed. The recurring 8000 samples are half a second and give (8000 - 400) / 160 + 1 = 48
 * frames.
 */
#include "yelm/audio/PitchTracker.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "yelm/audio/FeatureWindow.h"
#include "yelm/audio/SpecFrontEnd.h"
#include "yelm/audio/VadTestSignals.h"

namespace yelm {
namespace {

// Gives every test its own tracker. A failed pitchInit is fatal in SetUp, so GoogleTest skips the
// test body and no step runs on a tracker without buffers.
class Tracker : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(pitchInit(&t, kWindowPovey), 0); }
    void TearDown() override { pitchFree(&t); }
    PitchTracker t{};
};

// Sends the whole signal as one START pack. The 16000-byte pack limit is 8000 samples, so a longer
// signal would be refused, and one of five frames or fewer would come back as zeros without being
// tracked.
std::vector<float> pitchOf(const std::vector<int16_t>& pcm) {
    SpecFrontEnd fe{};
    SpecConfig config{16000, 16000, 1};
    EXPECT_EQ(specInit(&fe, &config), 0);
    EXPECT_EQ(specProcess(&fe, pcm.data(), static_cast<int32_t>(pcm.size()), PACK_START), 0);
    // Copied before specUninit, which frees the pitch buffer.
    std::vector<float> out(fe.pitch, fe.pitch + fe.frameCount);
    specUninit(&fe);
    return out;
}

TEST(PitchWindowTablesTest, TablesAreTheWindowsAutocorrelation) {
    for (int32_t type = 0; type < 4; ++type) {
        float w[512] = {};
        // Only the first 400 values are filled; the 112 zeros after them are the padding of the
        // 512-point transform.
        ASSERT_EQ(FeatureWindowFunction(type, 400, w), 0);
        double energy = 0.0;
        for (float v : w) {
            energy += static_cast<double>(v) * v;
        }
        // The index wraps at 512, as the autocorrelation obtained from a 512-point power spectrum
        // does. Lags above 112 outrun the zero padding, so the window's tail meets its own start
        // again.
        for (int tau = 0; tau < kPitchLagCount; ++tau) {
            double s = 0.0;
            for (int j = 0; j < 512; ++j) {
                s += static_cast<double>(w[j]) * w[(j + tau) % 512];
            }
            ASSERT_NEAR(kPitchWindowAutocorr[type][tau], s / energy, 2e-6) << type << " " << tau;
        }
        EXPECT_EQ(kPitchWindowAutocorr[type][0], 1.0f);
    }
    struct Row {
        int32_t type;
        float lag1, lag100, lag160, lag255;
    };
    // Row 0 can be checked by hand as a flat window: lag 1 overlaps 399 of 400 samples, 0.9975,
    // and lag 100 overlaps 300, 0.75. Lag 160 overlaps 240 plus 160 - 112 = 48 wrapped ones, and
    // 288 / 400 = 0.72; lag 255 gives 145 + 143 = 288 again.
    const Row rows[] = {{0, 0.9975f, 0.75f, 0.72f, 0.72f},
                        {1, 0.999959f, 0.657753f, 0.329990f, 0.080157f},
                        {2, 0.999927f, 0.705917f, 0.405699f, 0.163354f},
                        {3, 0.999963f, 0.687171f, 0.372581f, 0.115522f}};
    for (const Row& r : rows) {
        const float* table = kPitchWindowAutocorr[r.type];
        EXPECT_NEAR(table[1], r.lag1, 2.5e-6) << r.type;
        EXPECT_NEAR(table[100], r.lag100, 2.5e-6) << r.type;
        EXPECT_NEAR(table[160], r.lag160, 2.5e-6) << r.type;
        EXPECT_NEAR(table[255], r.lag255, 2.5e-6) << r.type;
    }
}

TEST(PitchTrackerTest, TransitionCost) {
    struct Case {
        float a, b;
        double cost;
    };
    // Switching between unvoiced and voiced costs 0.15 whatever the frequency; between two voiced
    // values the cost is 0.35 per octave, so 100 to 400 Hz, two octaves, costs 0.7. Direction does
    // not matter.
    const Case cases[] = {{0, 0, 0.0},      {0, 150, 0.15},  {150, 0, 0.15}, {100, 200, 0.35},
                          {200, 100, 0.35}, {100, 400, 0.7}, {160, 160, 0.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(pitchTransitionCost(c.a, c.b), c.cost, 1e-7) << c.a << " " << c.b;
    }
}

TEST(PitchTrackerTest, VoicedTonesAreTrackedAtTheirFundamental) {
    for (double f0 : {105.0, 130.0, 160.0, 200.0, 250.0, 320.0, 400.0}) {
        std::vector<int16_t> pcm;
        vadtest::appendVoiced(pcm, f0, 0.5);
        const std::vector<float> pitch = pitchOf(pcm);
        ASSERT_EQ(pitch.size(), 48u);
        for (size_t i = 0; i < pitch.size(); ++i) {
            ASSERT_NEAR(pitch[i], f0, 0.01 * f0) << "f0 " << f0 << " frame " << i;
        }
    }
}

TEST(PitchTrackerTest, NoiseAndSilenceAreUnvoiced) {
    std::vector<int16_t> noise;
    vadtest::appendNoise(noise, 0.5, 20, 3);
    // Compared exactly: an unvoiced frame is the value 0.0 itself, not a small frequency.
    for (float p : pitchOf(noise)) {
        EXPECT_EQ(p, 0.0f);
    }
    for (float p : pitchOf(std::vector<int16_t>(8000, 0))) {
        EXPECT_EQ(p, 0.0f);
    }
}

TEST(PitchTrackerTest, ToneAfterSilenceInOnePackSwitchesToVoiced) {
    std::vector<int16_t> pcm;
    vadtest::appendNoise(pcm, 0.25, 20, 5);
    vadtest::appendVoiced(pcm, 200.0, 0.25);
    const std::vector<float> pitch = pitchOf(pcm);
    ASSERT_EQ(pitch.size(), 48u);
    // The tone starts at sample 4000. Frame 22 ends at 3919, still in the noise, and frame 25 is
    // the first wholly inside the tone. Frames 20 to 27 are left unchecked because the switch may
    // fall anywhere among them.
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(pitch[i], 0.0f) << i;
    }
    for (size_t i = 28; i < 48; ++i) {
        EXPECT_NEAR(pitch[i], 200.0f, 2.0f) << i;
    }
}

TEST_F(Tracker, FrameEnergiesAndUnvoicedStrengths) {
    // Frame k spans samples 160 k .. 160 k + 399.
    std::vector<int16_t> samples(720, 0);
    samples[0] = 200;    // frame 0 only
    samples[500] = 100;  // frames 1, 2 and 3 (a quarter of the energy)
    ASSERT_EQ(StartPitch(&t, samples.data(), 720, 3), 0);
    // The energy is the plain sum of squares, 200 * 200 = 40000, and the normalised value divides
    // by the largest of the pack: 10000 / 40000 = 0.25.
    EXPECT_EQ(t.energy[0], 40000.0f);
    EXPECT_EQ(t.energy[1], 10000.0f);
    EXPECT_EQ(t.energy[2], 10000.0f);
    EXPECT_FLOAT_EQ(t.normEnergy[0], 1.0f);
    EXPECT_FLOAT_EQ(t.normEnergy[1], 0.25f);

    std::vector<float> power(257, 0.0f);
    ASSERT_EQ(ProcessPitch(&t, power.data(), 0, 0), 0);
    // The quieter a frame is against the loudest of its pack, the stronger its unvoiced candidate:
    // 0.4 at normalised energy 1.0 and 0.55 at 0.25. The zero spectrum has no peaks, so the voiced
    // slots stay empty.
    EXPECT_DOUBLE_EQ(t.candidates[0].strength, 0.4);
    ASSERT_EQ(ProcessPitch(&t, power.data(), 0, 1), 0);
    EXPECT_NEAR(t.candidates[0].strength, 0.55, 1e-12);
    for (int i = 1; i < kPitchCandidateCount; ++i) {
        EXPECT_EQ(t.candidates[i].frequency, FLT_MAX);
    }
}

TEST_F(Tracker, AllZeroPackIsUnvoicedWithStrengthOne) {
    std::vector<int16_t> zeros(8000, 0);
    ASSERT_EQ(StartPitch(&t, zeros.data(), 8000, 48), 0);
    std::vector<float> power(257, 0.0f);
    for (int f = 0; f < 48; ++f) {
        ASSERT_EQ(ProcessPitch(&t, power.data(), 0, f), 0);
        EXPECT_DOUBLE_EQ(t.candidates[0].strength, 1.0);
    }
    // Filled with -1 so that a frame OutputPitch failed to write would show.
    std::vector<float> out(48, -1.0f);
    ASSERT_EQ(OutputPitch(&t, out.data(), 48), 0);
    for (float p : out) {
        EXPECT_EQ(p, 0.0f);
    }
}

TEST_F(Tracker, CommitsEveryFifteenFramesAndAtTheEnd) {
    std::vector<int16_t> zeros(8000, 0);
    ASSERT_EQ(StartPitch(&t, zeros.data(), 8000, 48), 0);
    std::vector<float> power(257, 0.0f);
    for (int f = 0; f < 48; ++f) {
        ASSERT_EQ(ProcessPitch(&t, power.data(), 0, f), 0);
        // A block is committed when the frame after it arrives: after frame 14 the count is still
        // 0, and after frame 15 it is 15. After frame 47 it is 45, which leaves three frames on
        // the paths for OutputPitch to flush.
        EXPECT_EQ(t.outCount, 15 * (f / 15)) << f;
    }
    EXPECT_EQ(t.pathLength, 3);
    std::vector<float> out(48);
    ASSERT_EQ(OutputPitch(&t, out.data(), 48), 0);
    EXPECT_EQ(t.outCount, 48);
}

TEST_F(Tracker, MismatchedFrameCountIsRefused) {
    std::vector<int16_t> zeros(8000, 0);
    testing::internal::CaptureStdout();
    // 8000 samples hold 48 frames, not 47, and 399 are one short of a single frame. The message
    // has no line break, so the two run together in the captured text.
    EXPECT_EQ(StartPitch(&t, zeros.data(), 8000, 47), -1);
    EXPECT_EQ(StartPitch(&t, zeros.data(), 399, 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid number of frames!Invalid number of frames!");
}

TEST_F(Tracker, PeakInterpolation) {
    resetPitchPaths(&t);
    for (int i = 0; i < kPitchLagCount; ++i) {
        t.autocorr[i] = 0.0f;
    }
    t.autocorr[49] = 0.5f;
    t.autocorr[50] = 0.8f;
    t.autocorr[51] = 0.6f;
    t.candidates[0] = {0.0f, 0.4};
    for (int i = 1; i < kPitchCandidateCount; ++i) {
        t.candidates[i] = {FLT_MAX, 0.0};
    }
    pickPitchCandidates(&t);
    // delta = 0.5 * 0.1 / 0.5 = 0.1; v = 0.8 + 0.5 * 0.01 / 0.5 = 0.81; p = 16000 / 50.1.
    EXPECT_NEAR(t.candidates[1].frequency, 16000.0 / 50.1, 1e-3);
    // The strength is the interpolated peak plus 0.02 per octave above 100 Hz: 319.4 Hz lies 1.675
    // octaves up, which adds 0.0335 to 0.81.
    EXPECT_NEAR(t.candidates[1].strength, 0.81 + 0.02 * std::log2(16000.0 / 50.1 / 100.0), 1e-6);
    EXPECT_NEAR(t.candidates[1].strength, 0.8435, 1e-4);
    for (int i = 2; i < kPitchCandidateCount; ++i) {
        EXPECT_EQ(t.candidates[i].frequency, FLT_MAX) << i;
    }
}

TEST_F(Tracker, WeakPeaksAreDropped) {
    resetPitchPaths(&t);
    for (int i = 0; i < kPitchLagCount; ++i) {
        t.autocorr[i] = 0.0f;
    }
    // Lag 60 is 266.7 Hz; even with its octave bonus of about 0.028 the peak stays under 0.4.
    t.autocorr[60] = 0.3f;  // v = 0.3 + small: not above 0.4
    for (int i = 1; i < kPitchCandidateCount; ++i) {
        t.candidates[i] = {FLT_MAX, 0.0};
    }
    pickPitchCandidates(&t);
    for (int i = 1; i < kPitchCandidateCount; ++i) {
        EXPECT_EQ(t.candidates[i].frequency, FLT_MAX) << i;
    }
}

// Ten paths in use, five equal candidates: 50 pairs of equal rank. The stable cut keeps the first ten in list
// order, five pairs each of paths 0 and 1; their copies take the lowest empty buffers.
TEST_F(Tracker, EqualRanksKeepListOrder) {
    std::vector<int16_t> zeros(8000, 0);
    ASSERT_EQ(StartPitch(&t, zeros.data(), 8000, 48), 0);
    for (int p = 0; p < kPitchPathCount; ++p) {
        // The last value is 200, 210 and so on, and the stored cost is minus the cost of moving
        // from it to 250 Hz. Every extension thus totals 0 - 0.5 = -0.5, and list order alone
        // decides.
        t.paths[p].values[0] = 200.0f + 10.0f * static_cast<float>(p);
        // Make every path's extension rank the same by cancelling its transition cost.
        t.paths[p].transitionCost = -pitchTransitionCost(250.0f, t.paths[p].values[0]);
        t.paths[p].strengthSum = 0.0;
        t.paths[p].totalCost = t.paths[p].transitionCost;
    }
    t.pathLength = 1;
    for (int c = 0; c < kPitchCandidateCount; ++c) {
        t.candidates[c] = {250.0f, 0.5};
    }
    ASSERT_EQ(DP_PitchPath(48, t.track, &t), 0);
    EXPECT_EQ(t.pathLength, 2);
    // Paths 0 and 1 keep their own buffers for their first pair. Paths 2 to 9 lose theirs, so the
    // four further copies of path 0 fill buffers 2 to 5 and those of path 1 fill 6 to 9.
    const float source[kPitchPathCount] = {200, 210, 200, 200, 200, 200, 210, 210, 210, 210};
    for (int p = 0; p < kPitchPathCount; ++p) {
        EXPECT_EQ(t.paths[p].values[0], source[p]) << p;
        EXPECT_EQ(t.paths[p].values[1], 250.0f) << p;
    }
}

// With fewer than ten pairs, every path keeps one extension per valid candidate; invalid candidates are
// skipped.
TEST_F(Tracker, NewBlockStartsOnePathPerValidCandidate) {
    std::vector<int16_t> zeros(8000, 0);
    ASSERT_EQ(StartPitch(&t, zeros.data(), 8000, 48), 0);
    t.candidates[0] = {0.0f, 0.5};
    t.candidates[1] = {150.0f, 0.9};
    t.candidates[2] = {FLT_MAX, 0.0};
    t.candidates[3] = {300.0f, 0.7};
    t.candidates[4] = {FLT_MAX, 0.0};
    ASSERT_EQ(DP_PitchPath(48, t.track, &t), 0);
    EXPECT_EQ(t.pathLength, 1);
    // In a new block a path takes the index of its candidate, so buffers 2 and 4 stay empty beside
    // the invalid slots.
    EXPECT_EQ(t.paths[0].values[0], 0.0f);
    EXPECT_EQ(t.paths[1].values[0], 150.0f);
    EXPECT_EQ(t.paths[2].values[0], FLT_MAX);
    EXPECT_EQ(t.paths[3].values[0], 300.0f);
    EXPECT_DOUBLE_EQ(t.paths[3].totalCost, -0.7);
    // The next frame picks the cheapest continuation: staying at 150 Hz.
    ASSERT_EQ(DP_PitchPath(48, t.track, &t), 0);
    // Staying at 150 Hz totals -(0.9 + 0.9) = -1.8. Staying at 300 Hz gives -1.4, and moving from
    // 300 to 150 gives 0.35 - 1.6 = -1.25.
    ASSERT_EQ(flushBestPath(&t, 48, t.track), 0);
    EXPECT_EQ(t.outCount, 2);
    EXPECT_EQ(t.track[0], 150.0f);
    EXPECT_EQ(t.track[1], 150.0f);
}

TEST_F(Tracker, InvalidParametersAndShortOutput) {
    testing::internal::CaptureStdout();
    // Refused for the frame count of 0, before StartPitch has prepared any pack.
    EXPECT_EQ(DP_PitchPath(0, t.track, &t), -101);
    std::vector<int16_t> zeros(8000, 0);
    ASSERT_EQ(StartPitch(&t, zeros.data(), 8000, 48), 0);
    std::vector<float> out(48);
    EXPECT_EQ(OutputPitch(&t, out.data(), 48), -1);  // no frame was processed
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Invalid parameters for DP_PitchPath!Failed to output pitch!");
}

}  // namespace
}  // namespace yelm
