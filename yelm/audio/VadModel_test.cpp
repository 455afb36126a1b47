/*
 * Checks loading and scoring on three kinds of block: the built-in one, a synthetic one with the
 * same counts, and tiny ones made by scoringModel whose scores can be worked out by hand. Loaded
 * runs vadModelLoad on its own copy of the bytes and frees the model when it goes out of scope, so
 * a test just looks at rc and model. The refusal tests damage one thing at a time and expect the
 * matching return code. The scoring tests compare gmmLogLikelihood with values computed in the
 * test.
 */
#include "yelm/audio/VadModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "yelm/audio/VadBuiltinModel.h"
#include "yelm/audio/VadTestModel.h"
#include "yelm/audio/VadTestSupport.h"

namespace yelm {
namespace {

using vadtest::ModelDescription;

// Owns its copy of the block: the model points into it.
struct Loaded {
    // A negative size means the real length of the block; any other value is passed on as it is,
    // so a test can claim a length that differs from the bytes held.
    explicit Loaded(std::vector<uint8_t> bytes, int32_t size = -1)
        : block(std::move(bytes)),
          rc(vadModelLoad(&model, block.data(), size < 0 ? static_cast<int32_t>(block.size()) : size)) {}
    ~Loaded() { vadModelFree(&model); }
    // Members are initialised in this order, whatever the initialiser list says: rc must stay last
    // because computing it reads block and fills model. Zeroing model first also gives cache a
    // known null when the load refuses the block.
    std::vector<uint8_t> block;
    VadModel model{};
    int rc;
};

// One emitting state; Gaussians of one dimension with mean 0 and weight 0 score exactly gconst.
ModelDescription scoringModel(const std::vector<std::vector<float>>& pdfScores) {
    ModelDescription m;
    m.silenceStates = {1};
    // State 0 has no pdf and owns successor entry [0, 1), which is state 1. State 1 uses pdf 0 and
    // has the empty range [1, 1).
    m.states = {{-1, 1}, {0, 1}};
    m.successors = {1};
    m.dim = 1;
    for (const auto& scores : pdfScores) {
        for (float s : scores) {
            // gaussianCount is the index of the Gaussian about to be added, so component and
            // Gaussian numbers match. Log weight 0 leaves the score unchanged.
            m.components.emplace_back(m.gaussianCount, 0.0f);
            m.gaussians.insert(m.gaussians.end(), {s, 0.0f, 0.0f});
            ++m.gaussianCount;
        }
        // The end is recorded after the pdf's components, so an empty score list repeats the
        // previous end and gives a pdf with no components.
        m.pdfEnds.push_back(static_cast<int32_t>(m.components.size()));
    }
    // 28 is 2 * (13 + 1), the two rows of statistics for a cmvnDim of 13.
    m.globalStats.assign(28, 0.0f);
    return m;
}

TEST(VadModelTest, SyntheticModelHasTheBuiltInCounts) {
    const std::vector<uint8_t>& block = vadtest::syntheticModelBlock();
    // The counts below add up to this size: 195 Gaussians take 195 * 79 = 15405 words and the
    // other fields 543, together 15948 words or 63792 bytes.
    ASSERT_EQ(block.size(), static_cast<size_t>(kVadModelBytes));
    Loaded l(block);
    ASSERT_EQ(l.rc, 0);
    const VadModel& m = l.model;
    EXPECT_EQ(m.version, 4);
    EXPECT_EQ(m.silenceStateCount, 3);
    EXPECT_EQ(m.resetStateCount, 10);
    EXPECT_EQ(m.stateCount, 23);
    EXPECT_EQ(m.successorCount, 35);
    EXPECT_EQ(m.dim, 39);
    EXPECT_EQ(m.pdfCount, 18);
    EXPECT_EQ(m.gaussianCount, 195);
    EXPECT_EQ(m.componentCount, 195);
    EXPECT_EQ(m.cmvnDim, 13);
    EXPECT_EQ(m.transformRows, 0);
    EXPECT_EQ(vadModelStatePdf(&m, 0), -1);
    // With cmvnDim 13 a row holds 14 values, so index 13 is the last one of the first row.
    EXPECT_FLOAT_EQ(vadModelGlobalStat(&m, 13), 600.0f);
    for (int32_t s = 0; s < 23; ++s) {
        // The list holds three states, yet four pass: state 0 is silence without being listed.
        EXPECT_EQ(vadModelIsSilenceState(&m, s), s <= 3) << s;
        EXPECT_EQ(vadModelIsResetState(&m, s), s >= 13) << s;
    }
    int32_t begin = 0;
    int32_t end = 0;
    vadModelSuccessorRange(&m, 3, &begin, &end);
    ASSERT_EQ(end - begin, 4);
    EXPECT_EQ(vadModelSuccessor(&m, begin), 1);
    EXPECT_EQ(vadModelSuccessor(&m, begin + 1), 4);
}

TEST(VadModelTest, BuiltInBlockLoadsAndIsCheckedWhole) {
    const std::vector<uint8_t> builtIn(kVadBuiltinModel, kVadBuiltinModel + kVadModelBytes);
    Loaded l(builtIn);
    ASSERT_EQ(l.rc, 0);
    EXPECT_EQ(l.model.stateCount, 23);
    EXPECT_EQ(l.model.pdfCount, 18);
    EXPECT_EQ(l.model.gaussianCount, 195);
    EXPECT_EQ(l.model.dim, 39);
    EXPECT_EQ(l.model.cmvnDim, 13);
    EXPECT_FLOAT_EQ(vadModelGlobalStat(&l.model, 13), 600.0f);
    // Every pdf scores a number on a neutral frame: no NaN or infinity got into the trained values.
    const std::vector<float> zero(39, 0.0f);
    for (int32_t p = 0; p < l.model.pdfCount; ++p) {
        EXPECT_TRUE(std::isfinite(gmmLogLikelihood(&l.model, zero.data(), p))) << p;
    }

    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        int rc;
    };
    std::vector<uint8_t> longer = builtIn;
    longer.insert(longer.end(), 4, 0);
    std::vector<uint8_t> shorter(builtIn.begin(), builtIn.end() - 4);
    std::vector<uint8_t> version = builtIn;
    // The low byte of the version word comes first, so this turns version 4 into 5.
    version[0] = 5;
    const Case cases[] = {
        {"one word longer", longer, -201},
        {"one word shorter", shorter, -201},
        {"version 5", version, -1302},
    };
    for (const Case& c : cases) {
        Loaded bad(c.block);
        EXPECT_EQ(bad.rc, c.rc) << c.name;
        // Both refusals happen before the cache is allocated, so the pointer keeps the null it got
        // from model{}.
        EXPECT_EQ(bad.model.cache, nullptr) << c.name;
    }
}

TEST(VadModelTest, MalformedBlocksAreRefused) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*edit)(ModelDescription&);
        int rc;
    };
    const Case cases[] = {
        {"version 3", [](ModelDescription& m) { m.version = 3; }, -1302},
        {"successor past the states", [](ModelDescription& m) { m.successors[5] = 23; }, -201},
        {"successor back to the entry state", [](ModelDescription& m) { m.successors[5] = 0; }, -201},
        {"pdf past the pdfs", [](ModelDescription& m) { m.states[4].first = 18; }, -201},
        {"successor ends going back", [](ModelDescription& m) { m.states[4].second = 1; }, -201},
        {"Gaussian past the Gaussians", [](ModelDescription& m) { m.components[7].first = 195; }, -201},
        {"component ends going back", [](ModelDescription& m) { m.pdfEnds[3] = 2; }, -201},
        {"silence state past the states", [](ModelDescription& m) { m.silenceStates[0] = 40; }, -201},
    };
    for (const Case& c : cases) {
        // A fresh description for each case keeps one edit from hiding behind another.
        ModelDescription m = vadtest::syntheticModel();
        c.edit(m);
        Loaded l(vadtest::serialize(m));
        EXPECT_EQ(l.rc, c.rc) << c.name;
        EXPECT_EQ(l.model.cache, nullptr) << c.name;
    }
}

TEST(VadModelTest, SizeMustMatchTheWalk) {
    std::vector<uint8_t> block = vadtest::syntheticModelBlock();
    block.insert(block.end(), 4, 0);
    EXPECT_EQ(Loaded(block).rc, -201) << "one word appended";
    // The block is one word too long at this point, so dropping 8 bytes leaves it one word short
    // of the right size.
    block.resize(block.size() - 8);
    EXPECT_EQ(Loaded(block).rc, -201) << "one word short";
    EXPECT_EQ(Loaded(vadtest::syntheticModelBlock(), kVadModelBytes - 1).rc, -201) << "size not whole words";
    EXPECT_EQ(Loaded(vadtest::syntheticModelBlock(), 2).rc, -201) << "no version word";

    // A negative count would walk backwards.
    std::vector<uint8_t> negative = vadtest::syntheticModelBlock();
    const int32_t minusOne = -1;
    // Byte 4 is word 1, the silenceStateCount, which is the first count the walk reads.
    std::memcpy(negative.data() + 4, &minusOne, 4);
    EXPECT_EQ(Loaded(negative).rc, -201);
}

TEST(VadModelTest, CacheAllocationFailureGives203) {
    // Must be set up before Loaded, whose constructor does the load. The cache is the only
    // allocation vadModelLoad makes, and it comes after the checks, so a valid block is needed to
    // reach -203.
    vadtest::ScopedAllocFailure failure(1);
    Loaded l(vadtest::syntheticModelBlock());
    EXPECT_EQ(l.rc, -203);
    EXPECT_TRUE(vadtest::ScopedAllocFailure::failed());
}

TEST(VadModelTest, BlockAtAnOddAddressReadsTheSame) {
    const std::vector<uint8_t>& block = vadtest::syntheticModelBlock();
    std::vector<uint8_t> shifted(block.size() + 1);
    std::memcpy(shifted.data() + 1, block.data(), block.size());
    // Loaded is not used here because it would point the model at the start of its own vector;
    // this model borrows shifted, which has to outlive it, and is freed by hand at the end.
    VadModel odd{};
    ASSERT_EQ(vadModelLoad(&odd, shifted.data() + 1, static_cast<int32_t>(block.size())), 0);
    Loaded aligned(block);
    ASSERT_EQ(aligned.rc, 0);
    std::vector<float> frame(39, 0.0f);
    frame[0] = 12.5f;
    for (int32_t p = 0; p < 18; ++p) {
        // Exact equality is intended: both models read the same bits and do the same arithmetic in
        // the same order.
        EXPECT_EQ(gmmLogLikelihood(&odd, frame.data(), p), gmmLogLikelihood(&aligned.model, frame.data(), p))
            << p;
    }
    vadModelFree(&odd);
}

TEST(VadModelTest, LogAddRule) {
    struct Case {
        const char* name;
        std::vector<float> components;
        float want;
    };
    // The floor lies between the cases: -5 and -7 differ by 2 and are summed, while -5 and -23.5
    // differ by 18.5, so the smaller is dropped. An empty pdf never enters the loop and keeps the
    // starting value.
    const Case cases[] = {
        {"empty pdf", {}, -1.0e30f},
        {"one component", {-5.0f}, -5.0f},
        {"two equal components", {-5.0f, -5.0f}, -5.0f + std::log(2.0f)},
        {"smaller first", {-7.0f, -5.0f}, -5.0f + std::log(static_cast<float>(1.0 + std::exp(-2.0)))},
        {"more than 18.42 below", {-5.0f, -23.5f}, -5.0f},
        {"far below, first", {-23.5f, -5.0f}, -5.0f},
    };
    std::vector<std::vector<float>> pdfs;
    for (const Case& c : cases) {
        pdfs.push_back(c.components);
    }
    Loaded l(vadtest::serialize(scoringModel(pdfs)));
    ASSERT_EQ(l.rc, 0);
    // Any finite value would do, since weight 0 cancels the squared difference.
    const float frame[1] = {3.0f};
    // Pdf i was built from case i, so the index serves for both.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FLOAT_EQ(gmmLogLikelihood(&l.model, frame, static_cast<int32_t>(i)), cases[i].want)
            << cases[i].name;
    }
}

TEST(VadModelTest, GaussianScoreAndCache) {
    ModelDescription m = scoringModel({{0.0f}});
    // Widened to two dimensions, so the Gaussian needs five values: gconst, two means and two
    // weights.
    m.dim = 2;
    // gconst -1, means (1, 2), weights (-0.5, -0.25), log weight -0.1.
    m.gaussians = {-1.0f, 1.0f, 2.0f, -0.5f, -0.25f};
    m.components[0].second = -0.1f;
    Loaded l(vadtest::serialize(m));
    ASSERT_EQ(l.rc, 0);
    const float a[2] = {3.0f, 0.0f};
    // The differences from the means are 2 and -2, both 4 when squared: -1 - 2 - 1 - 0.1 = -4.1.
    const float want = -1.0f + 4.0f * -0.5f + 4.0f * -0.25f - 0.1f;
    EXPECT_FLOAT_EQ(gmmLogLikelihood(&l.model, a, 0), want);
    // Same frame number: the cached value comes back, whatever frame is passed.
    const float b[2] = {1.0f, 2.0f};
    EXPECT_FLOAT_EQ(gmmLogLikelihood(&l.model, b, 0), want);
    gmmCacheInvalidate(&l.model);
    // b equals the means, so only gconst and the log weight remain: -1 - 0.1. Getting this value
    // shows that the invalidate forced a new computation.
    EXPECT_FLOAT_EQ(gmmLogLikelihood(&l.model, b, 0), -1.1f);
}

}  // namespace
}  // namespace yelm
