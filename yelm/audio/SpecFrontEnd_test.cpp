#include "yelm/audio/SpecFrontEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "yelm/audio/FeatureWindow.h"
#include "yelm/audio/VadTestSignals.h"

namespace yelm {
namespace {

class FrontEnd {
  public:
    explicit FrontEnd(int32_t pitchEnabled = 1) {
        SpecConfig config{16000, 16000, pitchEnabled};
        rc = specInit(&fe, &config);
    }
    ~FrontEnd() { specUninit(&fe); }
    int process(const std::vector<int16_t>& pcm, size_t offset, int32_t count, int32_t flag) {
        return specProcess(&fe, pcm.data() + offset, count, flag);
    }
    std::vector<float> logMel() const {
        return std::vector<float>(fe.logMel, fe.logMel + fe.frameCount * fe.binCount);
    }
    SpecFrontEnd fe{};
    int rc;
};

std::vector<int16_t> tone(double seconds, double f0 = 160.0) {
    std::vector<int16_t> pcm;
    vadtest::appendVoiced(pcm, f0, seconds);
    return pcm;
}

TEST(FeatureWindowTest, WindowShapes) {
    struct Case {
        int32_t type;
        float first;
    };
    const Case cases[] = {
        {kWindowRectangular, 1.0f}, {kWindowHanning, 0.0f}, {kWindowHamming, 0.08f}, {kWindowPovey, 0.0f}};
    for (const Case& c : cases) {
        std::vector<float> w(400);
        ASSERT_EQ(FeatureWindowFunction(c.type, 400, w.data()), 0);
        EXPECT_NEAR(w[0], c.first, 1e-6) << c.type;
        EXPECT_NEAR(w[399], c.first, 1e-6) << c.type;
        float largest = 0.0f;
        for (float v : w) {
            largest = std::max(largest, v);
        }
        EXPECT_EQ(w[199], largest) << c.type;
        EXPECT_EQ(w[200], largest) << c.type;
        if (c.type != kWindowRectangular) {
            EXPECT_NEAR(w[199], 0.99998, 1e-5) << c.type;
        }
    }
    std::vector<float> w(400);
    EXPECT_EQ(FeatureWindowFunction(4, 400, w.data()), -100);
    EXPECT_EQ(FeatureWindowFunction(-1, 400, w.data()), -100);
}

TEST(SpecFrontEndTest, SetUpDerivesFrameSizes) {
    FrontEnd f;
    ASSERT_EQ(f.rc, 0);
    EXPECT_EQ(f.fe.frameOptions.shiftSamples, 160);
    EXPECT_EQ(f.fe.frameOptions.lengthSamples, 400);
    EXPECT_EQ(f.fe.frameOptions.paddedWindowSize, 512);
    EXPECT_EQ(f.fe.binCount, 23);
    EXPECT_EQ(PaddedWindowSize(0), 0);
    EXPECT_LT(PaddedWindowSize(-1), 0);
    EXPECT_EQ(PaddedWindowSize(512), 512);
    EXPECT_EQ(PaddedWindowSize(513), 1024);
}

TEST(SpecFrontEndTest, MelBinsCoverTheExpectedIndices) {
    FrontEnd f;
    ASSERT_EQ(f.rc, 0);
    const MelBin* bins = f.fe.melBins;
    EXPECT_EQ(bins[0].firstIndex, 1);
    EXPECT_EQ(bins[0].length, 5);
    const float w0[5] = {0.149f, 0.552f, 0.939f, 0.689f, 0.331f};
    for (int j = 0; j < 5; ++j) {
        EXPECT_NEAR(bins[0].weights[j], w0[j], 0.001f) << j;
    }
    EXPECT_EQ(bins[11].firstIndex, 50);
    EXPECT_EQ(bins[11].firstIndex + bins[11].length - 1, 66);
    EXPECT_EQ(bins[22].firstIndex, 204);
    EXPECT_EQ(bins[22].firstIndex + bins[22].length - 1, 255);
    for (int b = 0; b < 23; ++b) {
        EXPECT_GE(bins[b].length, 1) << b;
        for (int j = 0; j < bins[b].length; ++j) {
            EXPECT_GT(bins[b].weights[j], 0.0f) << b << " " << j;
            EXPECT_LE(bins[b].weights[j], 1.0f) << b << " " << j;
        }
        if (b > 0) {
            // Neighbouring triangles overlap: each bin starts inside the previous one.
            EXPECT_LT(bins[b].firstIndex, bins[b - 1].firstIndex + bins[b - 1].length) << b;
            EXPECT_GT(bins[b].firstIndex, bins[b - 1].firstIndex) << b;
        }
    }
}

// Frame counts and carry-over of a sequence of packs, one table row per step.
TEST(SpecFrontEndTest, PackSplitting) {
    struct Step {
        int32_t count;
        int32_t flag;
        int rc;
        int32_t frames;
        int32_t carry;
        int32_t open;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"full packs", {{8000, PACK_START, 0, 48, 320, 1}, {8000, PACK_CONTINUE, 0, 50, 320, 1}}},
        {"short first pack", {{1039, PACK_START, -97, 0, 0, 1}}},
        {"five-frame first pack", {{1040, PACK_START, 0, 5, 240, 1}}},
        {"stored, then framed",
         {{8000, PACK_START, 0, 48, 320, 1},
          {500, PACK_CONTINUE, 0, 0, 820, 1},
          {300, PACK_CONTINUE, 0, 5, 320, 1}}},
        {"end with 920 in hand", {{8000, PACK_START, 0, 48, 320, 1}, {600, PACK_END, 0, 4, 0, 0}}},
        {"end with too little", {{8000, PACK_START, 0, 48, 320, 1}, {70, PACK_END, 0, 0, 320, 0}}},
        {"continue before start", {{8000, PACK_CONTINUE, -89, 0, 0, 0}}},
        {"two starts", {{8000, PACK_START, 0, 48, 320, 1}, {8000, PACK_START, -89, 48, 320, 1}}},
        {"continue after end",
         {{8000, PACK_START, 0, 48, 320, 1},
          {8000, PACK_END, 0, 50, 0, 0},
          {8000, PACK_CONTINUE, -89, 50, 0, 0}}},
        // Larger than the pack buffer allows: refused before anything changes.
        {"pack too large",
         {{8001, PACK_START, -98, 0, 0, 0},
          {8000, PACK_START, 0, 48, 320, 1},
          {8001, PACK_CONTINUE, -98, 48, 320, 1},
          {-1, PACK_CONTINUE, -98, 48, 320, 1}}},
    };
    const std::vector<int16_t> pcm = tone(1.0);
    for (const Case& c : cases) {
        FrontEnd f;
        ASSERT_EQ(f.rc, 0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(f.process(pcm, 0, s.count, s.flag), s.rc) << c.name << " step " << i;
            EXPECT_EQ(f.fe.frameCount, s.frames) << c.name << " step " << i;
            EXPECT_EQ(f.fe.carryCount, s.carry) << c.name << " step " << i;
            EXPECT_EQ(f.fe.streamOpen, s.open) << c.name << " step " << i;
        }
    }
}

TEST(SpecFrontEndTest, ResetClosesTheStream) {
    FrontEnd f;
    const std::vector<int16_t> pcm = tone(0.5);
    ASSERT_EQ(f.process(pcm, 0, 8000, PACK_START), 0);
    specReset(&f.fe);
    EXPECT_EQ(f.fe.carryCount, 0);
    EXPECT_EQ(f.process(pcm, 0, 8000, PACK_CONTINUE), -89);
    EXPECT_EQ(f.process(pcm, 0, 8000, PACK_START), 0);
}

TEST(SpecFrontEndTest, FramingIsContinuousAcrossPacks) {
    const std::vector<int16_t> pcm = tone(1.0, 210.0);
    FrontEnd whole;
    ASSERT_EQ(whole.process(pcm, 0, 8000, PACK_START), 0);
    ASSERT_EQ(whole.fe.frameCount, 48);
    const std::vector<float> want = whole.logMel();

    FrontEnd split;
    std::vector<float> got;
    const int32_t sizes[] = {1500, 700, 2300, 3500};
    size_t offset = 0;
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(split.process(pcm, offset, sizes[i], i == 0 ? PACK_START : PACK_CONTINUE), 0) << i;
        const std::vector<float> part = split.logMel();
        got.insert(got.end(), part.begin(), part.end());
        offset += static_cast<size_t>(sizes[i]);
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got[i], want[i]) << i;
    }
}

TEST(SpecFrontEndTest, EndAfterRefusedStartFramesOnlyTheSamplesPresent) {
    const std::vector<int16_t> pcm = tone(0.5, 180.0);
    // A clean front end, and one whose pack buffer still holds an earlier stream.
    FrontEnd clean;
    FrontEnd used;
    ASSERT_EQ(used.process(pcm, 4000, 4000, PACK_START), 0);
    ASSERT_EQ(used.process(pcm, 0, 100, PACK_END), 0);
    for (FrontEnd* f : {&clean, &used}) {
        EXPECT_EQ(f->process(pcm, 0, 1000, PACK_START), -97);
        ASSERT_EQ(f->process(pcm, 1000, 600, PACK_END), 0);
        EXPECT_EQ(f->fe.frameCount, (600 - 400) / 160 + 1);
        EXPECT_EQ(f->fe.streamOpen, 0);
    }
    EXPECT_EQ(clean.logMel(), used.logMel());

    // The frames are those of the 600 samples: the same rows as a stream that starts with them.
    std::vector<int16_t> head(pcm.begin() + 1000, pcm.begin() + 1600);
    head.insert(head.end(), pcm.begin(), pcm.begin() + 1000);
    FrontEnd reference;
    ASSERT_EQ(reference.process(head, 0, 1600, PACK_START), 0);
    const std::vector<float> ref = reference.logMel();
    const std::vector<float> got = clean.logMel();
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], ref[i]) << i;
    }
}

TEST(SpecFrontEndTest, AllZeroFramesGiveZeroEnergies) {
    FrontEnd f;
    const std::vector<int16_t> zeros(8000, 0);
    ASSERT_EQ(f.process(zeros, 0, 8000, PACK_START), 0);
    for (float v : f.logMel()) {
        ASSERT_EQ(v, 0.0f);
    }
    for (int i = 0; i < f.fe.frameCount; ++i) {
        EXPECT_EQ(f.fe.pitch[i], 0.0f);
    }
}

TEST(SpecFrontEndTest, AToneLightsItsOwnMelBin) {
    std::vector<int16_t> pcm(8000);
    for (size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] =
            static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(i) / 16000.0));
    }
    FrontEnd f;
    ASSERT_EQ(f.process(pcm, 0, 8000, PACK_START), 0);
    const float* row = f.fe.logMel + 10 * 23;
    int best = 0;
    for (int b = 1; b < 23; ++b) {
        if (row[b] > row[best]) {
            best = b;
        }
    }
    // 1000 Hz is index 32 of the spectrum; the bin whose weight there is largest must win.
    int want = 0;
    float weight = 0.0f;
    for (int b = 0; b < 23; ++b) {
        const MelBin& bin = f.fe.melBins[b];
        if (32 >= bin.firstIndex && 32 < bin.firstIndex + bin.length &&
            bin.weights[32 - bin.firstIndex] > weight) {
            weight = bin.weights[32 - bin.firstIndex];
            want = b;
        }
    }
    EXPECT_EQ(best, want);
}

TEST(SpecFrontEndTest, ShortPackTurnsPitchOffUntilTheNextStart) {
    const std::vector<int16_t> pcm = tone(2.0, 160.0);
    FrontEnd f;
    auto voiced = [&]() {
        int n = 0;
        for (int i = 0; i < f.fe.frameCount; ++i) {
            n += f.fe.pitch[i] != 0.0f;
        }
        return n;
    };
    ASSERT_EQ(f.process(pcm, 0, 8000, PACK_START), 0);
    EXPECT_GT(voiced(), 40);
    // 320 carried + 870 = 1190 samples: five frames, which switches the pitch branch off.
    ASSERT_EQ(f.process(pcm, 8000, 870, PACK_CONTINUE), 0);
    EXPECT_EQ(f.fe.frameCount, 5);
    EXPECT_EQ(voiced(), 0);
    EXPECT_EQ(f.fe.pitchActive, 0);
    ASSERT_EQ(f.process(pcm, 8870, 8000, PACK_CONTINUE), 0);
    EXPECT_EQ(voiced(), 0);
    specReset(&f.fe);
    EXPECT_EQ(f.fe.pitchActive, 1);
    ASSERT_EQ(f.process(pcm, 16870, 8000, PACK_START), 0);
    EXPECT_GT(voiced(), 40);
}

TEST(SpecFrontEndTest, WithoutPitchEveryPitchIsZero) {
    const std::vector<int16_t> pcm = tone(0.5, 160.0);
    FrontEnd f(0);
    ASSERT_EQ(f.rc, 0);
    EXPECT_EQ(f.fe.pitchTracker, nullptr);
    ASSERT_EQ(f.process(pcm, 0, 8000, PACK_START), 0);
    for (int i = 0; i < f.fe.frameCount; ++i) {
        EXPECT_EQ(f.fe.pitch[i], 0.0f);
    }
}

}  // namespace
}  // namespace yelm
