/*
 * Checks the decoder from single rules up to whole streams, on a synthetic model block from the
 * test support. The token, start and end tests write fields of VadDecoder directly and call one
 * step, so that limits can be probed on both sides; the utterance tests send packs through
 * vadDecoderProcess and accept a range of frames. Pack builds the input rows, and the Decoder
 * fixture sets up and releases one decoder per test. The endpoint tables reset the decoder before
 * each case, because it carries its state from call to call. The set-up tests make init fail and
 * look at what is left.
 */
#include "yelm/audio/VadDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "yelm/audio/VadPack.h"
#include "yelm/audio/VadTestModel.h"
#include "yelm/audio/VadTestSupport.h"

namespace yelm {
namespace {

// First cepstral coefficient of the test audio's quiet noise and voiced tone (see VadTestModel.h).
constexpr float kSilenceEnergy = vadtest::kGlobalEnergyMean;
constexpr float kSpeechEnergy = 94.0f;

// c.model points into block, so the vector must outlive the decoder. The defaults give 60 trailing
// frames, a speech minimum of 20 frames and an energy limit of 80.
VadDecoderConfig configFor(const std::vector<uint8_t>& block, int trailingMs = 600, float threshold = 4.0f) {
    VadDecoderConfig c{};
    c.model = block.data();
    c.modelSize = static_cast<int32_t>(block.size());
    c.beam = 1000.0f;
    c.minSpeechSeconds = 200.0f / 1000.0f;
    c.trailingSilenceSeconds = static_cast<float>(trailingMs) / 1000.0f;
    c.energyThreshold = threshold;
    c.silenceBonus = 0.0f;
    return c;
}

// Frames of constant log mel rows whose first cepstral coefficient is the given energy.
struct Pack {
    // 23 equal values of e / sqrt(23) add up to e * sqrt(23), and a factor of 1 / sqrt(23) on the
    // first coefficient brings that back to e. An energy of 94 thus needs values of about 19.6.
    void add(int count, float energy, float pitch) {
        for (int i = 0; i < count; ++i) {
            features.insert(features.end(), 23, energy / std::sqrt(23.0f));
            pitches.push_back(pitch);
        }
    }
    // The pointers refer to this Pack's own vectors, which must stay alive and unchanged during
    // the call. The -5 in both result fields stands for "not written", so a field the decoder
    // leaves untouched shows up.
    VadDecoderInput input(int32_t flag) {
        VadDecoderInput in{};
        in.features = features.data();
        in.bins = 23;
        in.frames = static_cast<int32_t>(pitches.size());
        in.flag = flag;
        in.startFrame = -5;
        in.endFrame = -5;
        in.pitch = pitches.data();
        in.pitchCount = in.frames;
        return in;
    }
    std::vector<float> features;
    std::vector<float> pitches;
};

class Decoder : public ::testing::Test {
  protected:
    void SetUp() override {
        d = vadDecoderCreate();
        ASSERT_NE(d, nullptr);
        VadDecoderConfig c = configFor(vadtest::syntheticModelBlock());
        ASSERT_EQ(vadDecoderInit(d, &c), 0);
    }
    void TearDown() override {
        // vadDecoderFree releases the buffers but not the object itself, which takes a separate
        // free.
        vadDecoderFree(d);
        std::free(d);
    }

    // Puts the decoder in a state for one endpoint decision: best state b with the given token ages.
    void prepare(int32_t best, int32_t speechAge = 0, int32_t silenceAge = 0) {
        d->bestState = best;
        d->tokens[best].score = 0.0f;
        d->tokens[best].speechAge = speechAge;
        d->tokens[best].silenceAge = silenceAge;
    }
    void setPitch(int voiced, float hz) {
        // The start rule averages voiced slots only, so the mean is hz however many slots are
        // voiced, and the count can be varied on its own.
        for (int i = 0; i < 20; ++i) {
            d->pitchWindow[i] = i < voiced ? hz : 0.0f;
        }
    }

    VadDecoder* d = nullptr;
};

TEST(VadDecoderInitTest, ModelAndSetUpFailures) {
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        int rc;
    };
    vadtest::ModelDescription wrongVersion = vadtest::syntheticModel();
    wrongVersion.version = 3;
    std::vector<uint8_t> longer = vadtest::syntheticModelBlock();
    // Four extra bytes make the given size disagree with what the block describes.
    longer.insert(longer.end(), 4, 0);
    vadtest::ModelDescription narrowStats = vadtest::syntheticModel();
    // 2 * (12 + 1) = 26 values keep the statistics consistent with their own dimension, so the
    // load passes and the decoder's check against 13 coefficients gives -1309.
    narrowStats.cmvnDim = 12;
    narrowStats.globalStats.resize(26);
    vadtest::ModelDescription noStates = vadtest::syntheticModel();
    // The lists that refer to states are emptied as well, so the load passes and the failure comes
    // from the decoder's own state count.
    noStates.states.clear();
    noStates.successors.clear();
    noStates.silenceStates.clear();
    noStates.resetStates.clear();
    const Case cases[] = {
        {"version", vadtest::serialize(wrongVersion), -1302},
        {"size", longer, -201},
        {"statistics of 12 coefficients", vadtest::serialize(narrowStats), -1309},
        {"no states", vadtest::serialize(noStates), -1304},
    };
    for (const Case& c : cases) {
        VadDecoder* d = vadDecoderCreate();
        VadDecoderConfig config = configFor(c.block);
        EXPECT_EQ(vadDecoderInit(d, &config), c.rc) << c.name;
        // A failed init must leave null pointers behind, since vadDecoderFree runs once more below
        // and would otherwise free the same memory twice.
        EXPECT_EQ(d->model.cache, nullptr) << c.name;
        EXPECT_EQ(d->tokens, nullptr) << c.name;
        EXPECT_EQ(d->deltaFeatures.cepstra, nullptr) << c.name;
        vadDecoderFree(d);
        std::free(d);
    }
}

// Every allocation of the set-up in turn fails: the first is the model's cache (-203), every later one -1303,
// and each failure leaves nothing allocated (the leak checker of the sanitizer build watches).
TEST(VadDecoderInitTest, AllocationFailuresReleaseWhatWasMade) {
    const std::vector<uint8_t>& block = vadtest::syntheticModelBlock();
    // failAt grows by one per round until an init completes without reaching the failing
    // allocation; that round checks for success and ends the loop.
    for (int failAt = 1;; ++failAt) {
        VadDecoder* d = vadDecoderCreate();
        ASSERT_NE(d, nullptr);
        VadDecoderConfig config = configFor(block);
        int rc;
        bool failed;
        {
            // The failure is armed for init alone, and its outcome is read before the scope ends.
            vadtest::ScopedAllocFailure failure(failAt);
            rc = vadDecoderInit(d, &config);
            failed = vadtest::ScopedAllocFailure::failed();
        }
        if (!failed) {
            EXPECT_EQ(rc, 0);
            // Guards against a loop that stops early and proves little: ten failing rounds must
            // have come before.
            EXPECT_GT(failAt, 10);
            vadDecoderFree(d);
            std::free(d);
            break;
        }
        EXPECT_EQ(rc, failAt == 1 ? -203 : -1303) << failAt;
        EXPECT_EQ(d->model.cache, nullptr) << failAt;
        EXPECT_EQ(d->tokens, nullptr) << failAt;
        EXPECT_EQ(d->nextTokens, nullptr) << failAt;
        EXPECT_EQ(d->energyWindow, nullptr) << failAt;
        EXPECT_EQ(d->cmvn.normalised, nullptr) << failAt;
        EXPECT_EQ(d->deltaFeatures.output, nullptr) << failAt;
        vadDecoderFree(d);
        std::free(d);
    }
}

TEST_F(Decoder, SettingsFromTheConfiguration) {
    EXPECT_EQ(d->trailingSilenceFrames, 60);
    EXPECT_EQ(d->endPadFrames, 30);
    EXPECT_EQ(d->minSpeechFrames, 20);
    EXPECT_EQ(d->shortWindow, 20);
    EXPECT_FLOAT_EQ(d->energySumThreshold, 80.0f);
    EXPECT_EQ(d->minActive, 1);
    EXPECT_EQ(d->maxSilenceRun, 59);
    EXPECT_EQ(d->startFrame, -1);
    EXPECT_EQ(d->bestState, 0);
    EXPECT_FLOAT_EQ(d->tokens[0].score, 0.0f);
    EXPECT_TRUE(std::isnan(d->tokens[1].score));

    VadDecoder* other = vadDecoderCreate();
    // A negative threshold replaces the computed limit by 100.
    VadDecoderConfig c = configFor(vadtest::syntheticModelBlock(), 600, -1.0f);
    ASSERT_EQ(vadDecoderInit(other, &c), 0);
    EXPECT_FLOAT_EQ(other->energySumThreshold, 100.0f);
    vadDecoderFree(other);
    std::free(other);
}

TEST_F(Decoder, TokenSteps) {
    // t has all its counters running, so a case shows which of them a step advances, keeps or
    // clears. fresh has both ages at 0 and shows where an age begins.
    const Token t{3, 5, 7, -2.0f};
    const Token fresh{0, 0, 7, -2.0f};
    struct Case {
        const char* name;
        Token from;
        int32_t type;  // -1 self-loop silence, -2 self-loop speech
        int32_t startFrame;
        Token want;
    };
    // The acoustic score of 0.5 takes the total from -2.0 to -1.5. In the last case 58 + 1 reaches
    // the maxSilenceRun of 59, so speechAge and silenceRun both drop to 0.
    const Case cases[] = {
        {"self-loop, silence", t, -1, -1, {4, 6, 8, -1.5f}},
        {"self-loop, speech", t, -2, -1, {4, 6, 7, -1.5f}},
        {"silence to silence", t, 0, -1, {4, 6, 8, -1.5f}},
        {"silence to speech", t, 1, -1, {4, 0, 0, -1.5f}},
        {"silence to speech, first entry", fresh, 1, -1, {1, 0, 0, -1.5f}},
        {"speech to silence, no start", fresh, 2, 0, {0, 0, 7, -1.5f}},
        {"speech to silence, after a start", fresh, 2, 1, {0, 1, 7, -1.5f}},
        {"speech to silence, age kept", t, 2, 1, {4, 6, 7, -1.5f}},
        {"speech to speech", t, 3, 5, {4, 6, 7, -1.5f}},
        {"forgets speech after 59 silence steps", {3, 0, 58, 0.0f}, -1, -1, {0, 0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        // Leaving speech begins a silence age only with a startFrame of at least 1, so the cases
        // set this field too.
        d->startFrame = c.startFrame;
        const Token got = c.type == -1   ? tokenSelfLoop(d, c.from, 0.5f, false)
                          : c.type == -2 ? tokenSelfLoop(d, c.from, 0.5f, true)
                                         : tokenTransition(d, c.from, 0.5f, c.type);
        EXPECT_EQ(got.speechAge, c.want.speechAge) << c.name;
        EXPECT_EQ(got.silenceAge, c.want.silenceAge) << c.name;
        EXPECT_EQ(got.silenceRun, c.want.silenceRun) << c.name;
        EXPECT_FLOAT_EQ(got.score, c.want.score) << c.name;
    }
}

TEST_F(Decoder, StartRules) {
    struct Case {
        const char* name;
        int32_t best;
        int32_t runBefore;
        float energySum;
        int voiced;
        float pitch;
        bool starts;
    };
    // Each refusal differs from the first case in one condition. The comparisons are strict: the
    // run must pass 20, the energy sum must pass 80, and the mean pitch must lie between 80 and
    // 350 without touching either.
    const Case cases[] = {
        {"all conditions", 4, 20, 81.0f, 20, 150.0f, true},
        {"21st frame not yet reached", 4, 19, 81.0f, 20, 150.0f, false},
        {"energy exactly at the threshold", 4, 20, 80.0f, 20, 150.0f, false},
        {"energy just above", 4, 20, 80.01f, 20, 150.0f, true},
        {"pitch exactly 80", 4, 20, 81.0f, 20, 80.0f, false},
        {"pitch exactly 350", 4, 20, 81.0f, 20, 350.0f, false},
        {"pitch 80.5", 4, 20, 81.0f, 20, 80.5f, true},
        {"pitch 349.5", 4, 20, 81.0f, 20, 349.5f, true},
        {"five voiced slots", 4, 20, 81.0f, 5, 150.0f, false},
        {"six voiced slots", 4, 20, 81.0f, 6, 150.0f, true},
        {"silence-reset state counts as speech", 15, 20, 81.0f, 20, 150.0f, true},
        {"silence state", 2, 20, 81.0f, 20, 150.0f, false},
    };
    for (const Case& c : cases) {
        vadDecoderReset(d);
        // From frame 20 on, the rule reads all 20 pitch slots, and 40 is well past that. An age of
        // 7 at frame 40 gives the expected start of 33.
        d->frameIndex = 40;
        prepare(c.best, 7);
        d->preSpeechRun = c.runBefore;
        d->energySum = c.energySum;
        // Starts above zero so that both outcomes show: a silence state raises it to 4, a speech
        // state sets it to 0.
        d->silenceCount = 3;
        setPitch(c.voiced, c.pitch);
        VadDecoderInput in{};
        in.startFrame = -1;
        EXPECT_EQ(vadDetectEndpoint(d, &in), 0) << c.name;
        EXPECT_EQ(d->inSpeech, c.starts ? 1 : 0) << c.name;
        EXPECT_EQ(in.startFrame, c.starts ? 40 - 7 : -1) << c.name;
        EXPECT_EQ(d->startFrame, c.starts ? 33 : -1) << c.name;
        if (c.best == 2) {
            EXPECT_EQ(d->preSpeechRun, 0) << c.name;
            EXPECT_EQ(d->silenceCount, 4) << c.name;
        } else {
            EXPECT_EQ(d->preSpeechRun, c.runBefore + 1) << c.name;
            EXPECT_EQ(d->silenceCount, 0) << c.name;
        }
    }
}

TEST_F(Decoder, EndRules) {
    struct Case {
        const char* name;
        int32_t best;
        int32_t silenceBefore;
        int32_t silenceAge;
        int negativeHistory;  // of the 60 energy sums
        int32_t endFrame;     // -1: no end
        int32_t silenceAfter;
    };
    // Speech started at frame 100; the frame being decoded is 200.
    const Case cases[] = {
        {"silence count above 60", 1, 60, 50, 0, 200 - 50 + 30, 0},
        {"silence count reaching 60 only", 1, 59, 50, 0, -1, 60},
        {"speech of 20 frames", 1, 60, 80, 0, -1, 61},
        {"speech of 21 frames", 1, 60, 79, 0, 121 + 30, 0},
        {"energy history 55 of 60 negative", 1, 10, 0, 55, 200 - 60 + 30, 0},
        {"energy history 54 of 60 negative", 1, 10, 0, 54, -1, 11},
        {"energy not consulted once the count is above 60", 1, 60, 80, 60, -1, 61},
        {"speech state keeps the count", 5, 30, 0, 60, -1, 30},
        {"silence-reset state clears the count", 14, 30, 0, 60, -1, 0},
    };
    for (const Case& c : cases) {
        vadDecoderReset(d);
        d->frameIndex = 200;
        d->inSpeech = 1;
        d->startFrame = 100;
        d->silenceCount = c.silenceBefore;
        d->preSpeechRun = 9;
        prepare(c.best, 0, c.silenceAge);
        // 55 of 60 is 0.917 and passes 0.9, while 54 of 60 does not. In the case with all 60
        // negative and a count of 61, the energy rule would have put an end at 170, so the
        // expected -1 shows that it was not asked.
        for (int i = 0; i < 60; ++i) {
            d->energyHistory[i] = i < c.negativeHistory ? -1.0f : 1.0f;
        }
        VadDecoderInput in{};
        // vadDetectEndpoint writes endFrame only when it finds an end or a start, so the field has
        // to begin at -1.
        in.endFrame = -1;
        EXPECT_EQ(vadDetectEndpoint(d, &in), c.endFrame >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ(in.endFrame, c.endFrame) << c.name;
        EXPECT_EQ(d->inSpeech, c.endFrame >= 0 ? 0 : 1) << c.name;
        EXPECT_EQ(d->silenceCount, c.silenceAfter) << c.name;
        if (c.best == 1 && c.endFrame < 0) {
            EXPECT_EQ(d->preSpeechRun, 0) << c.name;
        }
        // An end leaves startFrame in place, and later packs go on reporting it until another
        // start replaces it.
        EXPECT_EQ(d->startFrame, 100) << c.name;
    }
}

TEST_F(Decoder, EnergySilenceNeedsAFullHistory) {
    // All slots are negative from the outset, so the frame number alone can hold the rule back.
    for (int i = 0; i < 60; ++i) {
        d->energyHistory[i] = -1.0f;
    }
    d->frameIndex = 59;
    EXPECT_FALSE(vadEnergySilence(d));
    d->frameIndex = 60;
    EXPECT_TRUE(vadEnergySilence(d));

    // Under 12 frames of trailing silence the energy rule is off.
    VadDecoder* shortTail = vadDecoderCreate();
    // 110 ms gives 11 frames, one below the minimum. The history is negative throughout and frame
    // 100 is far past its length, so the length alone decides.
    VadDecoderConfig c = configFor(vadtest::syntheticModelBlock(), 110);
    ASSERT_EQ(vadDecoderInit(shortTail, &c), 0);
    EXPECT_EQ(shortTail->trailingSilenceFrames, 11);
    for (int i = 0; i < 11; ++i) {
        shortTail->energyHistory[i] = -1.0f;
    }
    shortTail->frameIndex = 100;
    EXPECT_FALSE(vadEnergySilence(shortTail));
    vadDecoderFree(shortTail);
    std::free(shortTail);
}

// 100 frames of silence, 150 of voiced speech, then silence, in packs of 50 frames.
TEST_F(Decoder, DecodesAnUtteranceOnTheSyntheticModel) {
    Pack all;
    all.add(100, kSilenceEnergy, 0.0f);
    all.add(150, kSpeechEnergy, 160.0f);
    all.add(200, kSilenceEnergy, 0.0f);
    int start = -1;
    int end = -1;
    int endPack = -1;
    int finished = 0;
    for (int p = 0; p < 9; ++p) {
        Pack pack;
        pack.features.assign(all.features.begin() + p * 50 * 23, all.features.begin() + (p + 1) * 50 * 23);
        pack.pitches.assign(all.pitches.begin() + p * 50, all.pitches.begin() + (p + 1) * 50);
        VadDecoderInput in = pack.input(p == 0 ? PACK_START : PACK_CONTINUE);
        const int32_t before = d->frameIndex;
        ASSERT_EQ(vadDecoderProcess(d, &in), 0) << p;
        // The delta stage holds back 4 frames of the first pack, so 46 are finished there. Each
        // later pack finishes the 4 held ones and holds 4 of its own, which makes 50.
        finished += p == 0 ? 46 : 50;
        if (in.endFrame >= 0) {
            ASSERT_EQ(end, -1) << "one end only";
            end = in.endFrame;
            endPack = p;
            // The pack stopped at the ending frame: its number is used again by the next frame.
            EXPECT_LT(d->frameIndex, finished - 1);
            EXPECT_EQ(d->inSpeech, 0);
        } else if (endPack >= 0) {
            EXPECT_EQ(d->frameIndex, before + 50) << "after the end every frame is decoded again";
        }
        if (in.startFrame >= 0 && start < 0) {
            start = in.startFrame;
            // The start is found on the 21st speech frame in a row and then dated back, so the
            // decoder is already at least 20 frames further on.
            EXPECT_GE(d->frameIndex, start + 20) << "a start needs more than 20 speech frames";
        }
        if (start >= 0) {
            EXPECT_EQ(in.startFrame, start) << "the start is held, also after the end";
        }
    }
    // Speech begins at frame 100 and the start is the frame before the path enters speech, so a
    // switch exactly there gives 99. The range leaves room for a path that changes state slightly
    // early or late.
    EXPECT_GE(start, 97);
    EXPECT_LE(start, 101);
    // The end lies 30 frames after the last speech frame of the best path.
    EXPECT_GE(end, 250 + 30);
    EXPECT_LE(end, 250 + 30 + 15);
    EXPECT_EQ(d->startFrame, start);
}

TEST_F(Decoder, SecondUtteranceInTheSameStreamStartsAgain) {
    Pack all;
    all.add(100, kSilenceEnergy, 0.0f);
    all.add(100, kSpeechEnergy, 160.0f);
    all.add(150, kSilenceEnergy, 0.0f);
    all.add(100, kSpeechEnergy, 200.0f);
    all.add(150, kSilenceEnergy, 0.0f);
    std::vector<int> starts;
    std::vector<int> ends;
    int held = -1;
    for (size_t p = 0; p * 50 < all.pitches.size(); ++p) {
        Pack pack;
        pack.features.assign(all.features.begin() + static_cast<long>(p * 50 * 23),
                             all.features.begin() + static_cast<long>((p + 1) * 50 * 23));
        pack.pitches.assign(all.pitches.begin() + static_cast<long>(p * 50),
                            all.pitches.begin() + static_cast<long>((p + 1) * 50));
        VadDecoderInput in = pack.input(p == 0 ? PACK_START : PACK_CONTINUE);
        ASSERT_EQ(vadDecoderProcess(d, &in), 0);
        // startFrame is not set back to -1 after an end, so a second start shows only as a change
        // from the value held so far.
        if (in.startFrame != held) {
            starts.push_back(in.startFrame);
            held = in.startFrame;
        }
        if (in.endFrame >= 0) {
            ends.push_back(in.endFrame);
        }
    }
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    // Starts and ends must alternate, which also rules out a second start dated back into the
    // first utterance.
    EXPECT_LT(starts[0], ends[0]);
    EXPECT_LT(ends[0], starts[1]);
    EXPECT_LT(starts[1], ends[1]);
}

TEST_F(Decoder, SilenceOnlyNeverStarts) {
    for (int p = 0; p < 10; ++p) {
        Pack pack;
        pack.add(50, kSilenceEnergy, 0.0f);
        VadDecoderInput in = pack.input(p == 0 ? PACK_START : PACK_CONTINUE);
        ASSERT_EQ(vadDecoderProcess(d, &in), 0);
        EXPECT_EQ(in.startFrame, -1);
        EXPECT_EQ(in.endFrame, -1);
    }
    // Loud but unvoiced: the pitch rule keeps it from starting.
    for (int p = 0; p < 4; ++p) {
        Pack pack;
        // Pitch 0 leaves no voiced slot, so the mean becomes -1 and falls outside the range,
        // although the energy is that of speech.
        pack.add(50, kSpeechEnergy, 0.0f);
        VadDecoderInput in = pack.input(PACK_CONTINUE);
        ASSERT_EQ(vadDecoderProcess(d, &in), 0);
        EXPECT_EQ(in.startFrame, -1);
    }
}

// The pitch of the frames the delta stage holds back waits in the slots after the decoded frames' pitch, and
// becomes the pitch of those frames when they are decoded: the first 20 slots always hold the latest decoded
// frames' pitch, in frame order.
TEST_F(Decoder, PitchFollowsItsFrameThroughTheDeltaStage) {
    // A different pitch for each frame makes a shift by even one slot visible.
    auto pitchOfFrame = [](int frame) { return 100.0f + static_cast<float>(frame); };
    auto feed = [&](int first, int count, int32_t flag) {
        Pack pack;
        for (int f = first; f < first + count; ++f) {
            pack.add(1, kSilenceEnergy, pitchOfFrame(f));
        }
        VadDecoderInput in = pack.input(flag);
        // A failed ASSERT here leaves only the lambda, not the test that called it.
        ASSERT_EQ(vadDecoderProcess(d, &in), 0);
    };
    // Slot 19 must hold the last decoded frame and slot 0 the one 19 frames earlier. After the
    // first 30 frames that means frames 6 to 25, with 26 to 29 waiting in slots 20 to 23.
    auto expectWindow = [&](int lastDecoded, int ahead) {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(d->pitchWindow[i], pitchOfFrame(lastDecoded - 19 + i)) << "slot " << i;
        }
        ASSERT_EQ(d->pitchAheadCount, ahead);
        for (int i = 0; i < ahead; ++i) {
            EXPECT_EQ(d->pitchWindow[20 + i], pitchOfFrame(lastDecoded + 1 + i)) << "ahead " << i;
        }
    };
    feed(0, 30, PACK_START);  // frames 0 .. 25 decoded, 26 .. 29 held
    EXPECT_EQ(d->frameIndex, 26);
    expectWindow(25, 4);
    feed(30, 10, PACK_CONTINUE);  // frames 26 .. 35 decoded
    EXPECT_EQ(d->frameIndex, 36);
    expectWindow(35, 4);
    // An empty pack that is not the last returns before the delta stage, so both parts of the
    // window stay as they were.
    feed(40, 0, PACK_CONTINUE);  // nothing new
    expectWindow(35, 4);
    // The end pack releases what was held: 4 waiting frames and 5 new ones make 9, which takes
    // frameIndex from 36 to 45.
    feed(40, 5, PACK_END);  // frames 36 .. 44 decoded, nothing held
    EXPECT_EQ(d->frameIndex, 45);
    expectWindow(44, 0);
}

TEST_F(Decoder, PackErrors) {
    Pack pack;
    pack.add(10, kSilenceEnergy, 0.0f);
    VadDecoderInput in = pack.input(PACK_START);
    // The Pack really holds 10 rows of 23 values, so the refusal has to come before rows are read
    // by the false size.
    in.bins = 81;
    EXPECT_EQ(vadDecoderProcess(d, &in), -92);
    in = pack.input(PACK_START);
    in.frames = 1001;
    EXPECT_EQ(vadDecoderProcess(d, &in), -92);

    // A frame on which no score is a number leaves no token to go on with.
    Pack broken;
    broken.add(10, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    in = broken.input(PACK_START);
    // With NaN scores the self-loops fail the beam comparison, and the transitions store tokens
    // whose score is NaN and which therefore count as empty. No survivor is left, which is an
    // error even at frame 0, long before the minActive rule applies from frame 16.
    EXPECT_EQ(vadDecoderProcess(d, &in), -1311);
}

TEST(VadDecoderDimTest, FramesOfAnotherDimensionThanTheModel) {
    vadtest::ModelDescription m = vadtest::syntheticModel();
    m.dim = 38;
    // A Gaussian takes one constant and 2 * 38 further values here, so the list is rebuilt to fit
    // the new dimension.
    m.gaussians.clear();
    for (int g = 0; g < m.gaussianCount; ++g) {
        m.gaussians.push_back(-1.0f);
        m.gaussians.insert(m.gaussians.end(), 2 * 38, 0.0f);
    }
    const std::vector<uint8_t> block = vadtest::serialize(m);
    VadDecoder* d = vadDecoderCreate();
    VadDecoderConfig config = configFor(block);
    // Init compares only the size of the statistics. The frame dimension is checked once a pack
    // has finished frames.
    ASSERT_EQ(vadDecoderInit(d, &config), 0);
    Pack four;
    // The delta stage holds back all four frames, so outputFrames is 0 and the comparison is
    // skipped.
    four.add(4, kSilenceEnergy, 0.0f);
    VadDecoderInput in = four.input(PACK_START);
    EXPECT_EQ(vadDecoderProcess(d, &in), 0) << "no finished frame, nothing to compare";
    Pack more;
    more.add(10, kSilenceEnergy, 0.0f);
    in = more.input(PACK_CONTINUE);
    // Frames of 39 values are now ready while the model expects 38, and the pack is refused before
    // any of them is decoded.
    EXPECT_EQ(vadDecoderProcess(d, &in), -1309);
    vadDecoderFree(d);
    std::free(d);
}

}  // namespace
}  // namespace yelm
