/*
 * Runs the detector end to end on a synthetic model and a generated utterance, and reads results
 * from returned frames, the captured log and the fields of the two parts. The init tests make
 * their own contexts and cover failure paths, while the fixture tests start from a ready detector
 * and feed it slices of one audio buffer. Because failures and "nothing found" both return -1, the
 * log lines with their error codes are what tell many cases apart.
 */
#include "yelm/audio/VadContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "yelm/audio/VadTestModel.h"
#include "yelm/audio/VadTestSignals.h"
#include "yelm/audio/VadTestSupport.h"

namespace yelm {
namespace {

const std::vector<uint8_t>& model() {
    return vadtest::syntheticModelBlock();
}

// The arguments are 600 ms of trailing silence, 200 ms of minimum speech and an energy threshold
// of 4; the frame ranges expected below depend on them.
int initSynthetic(VadContext* ctx) {
    return vadInitWithModel(ctx, 600, 200, 4.0f, model().data(), static_cast<int32_t>(model().size()));
}

// Gives each test a fresh detector. The log capture is a member, so it is in place before SetUp
// and records the init messages too. TearDown also works after a failed init, since that leaves
// null pointers.
class Detector : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(initSynthetic(&ctx), 0); }
    void TearDown() override { vadUninit(&ctx); }

    // The offset counts bytes and has to be even, or the 16-bit samples would be split.
    int start(size_t offset, int bytes, int flag) {
        return vadStartDetect(&ctx, audio.data() + offset, bytes, flag);
    }
    int end(size_t offset, int bytes, int flag) {
        return vadEndDetect(&ctx, audio.data() + offset, bytes, flag);
    }

    VadContext ctx{};
    vadtest::ScopedLogCapture log;
    // 1 s of quiet noise, 1.5 s of a 160 Hz voiced tone, 2 s of quiet noise.
    std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(1.0, 1.5, 2.0));
};

TEST(VadInitTest, InitAndUninitLogTheirSteps) {
    vadtest::ScopedLogCapture log;
    VadContext ctx{};
    ASSERT_EQ(initSynthetic(&ctx), 0);
    EXPECT_NE(ctx.frontEnd, nullptr);
    EXPECT_NE(ctx.decoder, nullptr);
    vadUninit(&ctx);
    EXPECT_EQ(ctx.frontEnd, nullptr);
    EXPECT_EQ(log->messages("vad"),
              (std::vector<std::string>{"sample rate is 16000\n", "spec process is successful\n",
                                        "init vad successful!\n", "uninit vad successful!\n"}));
    EXPECT_EQ(log->count("vad", "init vad successful!\n", 0), 1);
}

TEST(VadInitTest, BadModelFailsAndReleasesEverything) {
    vadtest::ScopedLogCapture log;
    vadtest::ModelDescription m = vadtest::syntheticModel();
    // The front end is already set up when the decoder refuses this version, so the failure has to
    // release both parts.
    m.version = 3;
    const std::vector<uint8_t> block = vadtest::serialize(m);
    VadContext ctx{};
    EXPECT_EQ(vadInitWithModel(&ctx, 600, 200, 4.0f, block.data(), static_cast<int32_t>(block.size())), -1);
    EXPECT_EQ(ctx.frontEnd, nullptr);
    EXPECT_EQ(ctx.decoder, nullptr);
    EXPECT_EQ(log->count("vad", "failed to init vad!\n", 3), 1);
    // A failed context refuses packs instead of touching released memory.
    const uint8_t pcm[4] = {};
    EXPECT_EQ(vadStartDetect(&ctx, pcm, 4, PACK_START), -1);
}

TEST(VadInitTest, BuiltInModelInitialises) {
    vadtest::ScopedLogCapture log;
    VadContext ctx{};
    ASSERT_EQ(vadInit(&ctx, 600, 200, 4.0f), 0);
    EXPECT_NE(ctx.decoder, nullptr);
    EXPECT_EQ(log->count("vad", "init vad successful!\n", 0), 1);
    vadUninit(&ctx);
}

// Each allocation of vadInit fails in turn; each failure returns -1 with nothing left allocated (the
// sanitizer build's leak checker watches) and the right line in the log.
TEST(VadInitTest, EveryAllocationFailureReleasesWhatWasMade) {
    int failures = 0;
    // The loop has no upper bound of its own: it ends when failAt passes the last allocation and
    // init succeeds.
    for (int failAt = 1;; ++failAt) {
        vadtest::ScopedLogCapture log;
        VadContext ctx{};
        int rc;
        bool failed;
        {
            vadtest::ScopedAllocFailure failure(failAt);
            rc = initSynthetic(&ctx);
            // Read while the failure object is still in scope, as that object governs the failing
            // allocation.
            failed = vadtest::ScopedAllocFailure::failed();
        }
        if (!failed) {
            EXPECT_EQ(rc, 0);
            vadUninit(&ctx);
            break;
        }
        ++failures;
        EXPECT_EQ(rc, -1) << failAt;
        EXPECT_EQ(ctx.frontEnd, nullptr) << failAt;
        EXPECT_EQ(ctx.decoder, nullptr) << failAt;
        // Allocations 1 and 2 are the two records, whose failure logs nothing. Later ones fail
        // inside specInit or vadDecoderInit, and each of these logs one line.
        const bool objects = failAt <= 2;
        const int messages =
            log->count("vad", "spec init failed\n", 3) + log->count("vad", "failed to init vad!\n", 3);
        EXPECT_EQ(messages, objects ? 0 : 1) << failAt;
    }
    // Without this check a hook that never fired would end the loop on the first pass and the test
    // would prove nothing.
    EXPECT_GT(failures, 30);
}

TEST_F(Detector, FindsStartAndEndOfAnUtterance) {
    // 9600 bytes are 4800 samples, or 30 frames of 10 ms; the 4.5 s of audio make 15 such packs.
    const int kPack = 9600;
    int startFrame = -1;
    int endFrame = -1;
    size_t offset = 0;
    for (int n = 0; offset + kPack <= audio.size(); ++n, offset += kPack) {
        // The pack that yields the start is not fed again; end detection begins with the next one,
        // so each pack enters the stream once.
        if (startFrame < 0) {
            startFrame = start(offset, kPack, n == 0 ? PACK_START : PACK_CONTINUE);
        } else if (endFrame < 0) {
            endFrame = end(offset, kPack, PACK_CONTINUE);
        }
    }
    // Speech starts at sample 16000 (frame 100) and stops at sample 40000 (frame 250).
    EXPECT_GE(startFrame, 96);
    EXPECT_LE(startFrame, 101);
    // The end is reported after the tone has stopped, here 0.3 to 0.5 s later.
    EXPECT_GE(endFrame, 250 + 30);
    EXPECT_LE(endFrame, 250 + 50);
    EXPECT_EQ(log->count("vad", "Voice starts at packet " + std::to_string(startFrame) + "!\n", 0), 1);
    EXPECT_EQ(log->count("vad", "Voice end  at packet " + std::to_string(endFrame) + "!\n", 0), 1);
    EXPECT_EQ(log->count("vad", "reseting vad process\n", 0), 1);
}

TEST_F(Detector, HeldStartIsReturnedAgainAndEndsComeOnlyFromEndDetect) {
    const int kPack = 16000;
    std::vector<int> starts;
    // 144000 bytes in packs of 16000 give nine calls, and the largest allowed pack is exercised on
    // the way.
    for (size_t offset = 0; offset + kPack <= audio.size(); offset += kPack) {
        starts.push_back(start(offset, kPack, offset == 0 ? PACK_START : PACK_CONTINUE));
    }
    // Packs of 0.5 s: speech starts in the third, and every later call returns the same frame.
    ASSERT_EQ(starts.size(), 9u);
    EXPECT_EQ(starts[0], -1);
    EXPECT_EQ(starts[1], -1);
    ASSERT_GE(starts[2], 0);
    for (size_t i = 3; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i], starts[2]) << i;
    }
    // The trailing silence passes through these calls as well, but start detection neither returns
    // nor logs an end.
    for (const std::string& m : log->messages("vad")) {
        EXPECT_EQ(m.find("Voice end"), std::string::npos) << m;
    }
}

TEST_F(Detector, SpeechStartingDuringEndDetectIsEndedByALaterCall) {
    const int kPack = 9600;
    // The opening pack covers 0.3 s of noise, so speech begins at 1 s, after the switch to end
    // detection.
    ASSERT_EQ(start(0, kPack, PACK_START), -1);
    int endFrame = -1;
    for (size_t offset = kPack; offset + kPack <= audio.size() && endFrame < 0; offset += kPack) {
        endFrame = end(offset, kPack, PACK_CONTINUE);
    }
    EXPECT_GE(endFrame, 280);
    // End detection does not return the start, so it is read from the decoder, which must have
    // found it in the same range as start detection does.
    EXPECT_GE(ctx.decoder->startFrame, 96);
    EXPECT_LE(ctx.decoder->startFrame, 101);
}

TEST_F(Detector, FrontEndRefusals) {
    // A second PACK_START while the stream is open: decoder reset, pack refused, logged at level 0.
    ASSERT_EQ(start(0, 9600, PACK_START), -1);
    EXPECT_EQ(start(0, 9600, PACK_START), -1);
    EXPECT_EQ(log->count("vad", "spec process err: -89\n", 0), 1);
    EXPECT_EQ(log->count("vad", "reseting vad process\n"), 2);
    // The refusal comes before decoding, so the counter stays where the reset put it.
    EXPECT_EQ(ctx.decoder->frameIndex, 0);

    // The same refusal through vadEndDetect is logged at level 3.
    EXPECT_EQ(vadEndDetect(&ctx, audio.data(), 100, PACK_START), -1);
    EXPECT_EQ(log->count("vad", "spec process err: -89\n", 3), 1);

    // Packs larger than 16000 bytes are refused.
    std::vector<uint8_t> big(16002, 0);
    // 16002 bytes are 8001 samples, one above the limit, so detect refuses them itself without
    // calling the front end.
    EXPECT_EQ(vadStartDetect(&ctx, big.data(), 16002, PACK_CONTINUE), -1);
    EXPECT_EQ(log->count("vad", "spec process err: -98\n", 0), 1);
    EXPECT_EQ(vadStartDetect(&ctx, big.data(), 16001, PACK_CONTINUE), -1) << "16001 bytes are 8000 samples";
    // The count is still 1, which shows that the 16001-byte pack passed the size check.
    EXPECT_EQ(log->count("vad", "spec process err: -98\n", 0), 1);
}

TEST_F(Detector, FirstPackMustHoldFiveFrames) {
    EXPECT_EQ(start(0, 2079, PACK_START), -1);  // 1039 samples: -97
    EXPECT_EQ(log->count("vad", "spec process err: -97\n", 0), 1);
    // A new detector makes the second attempt a true first pack, untouched by the refused one.
    vadUninit(&ctx);
    ASSERT_EQ(initSynthetic(&ctx), 0);
    EXPECT_EQ(start(0, 2081, PACK_START), -1);  // 1040 samples (the odd byte is not used): five frames
    EXPECT_EQ(ctx.frontEnd->frameCount, 5);
    // Five frames from the front end advance the decoder by one on this first pack, so it trails
    // by four.
    EXPECT_EQ(ctx.decoder->frameIndex, 1);
}

TEST_F(Detector, PackThatOnlyJoinsTheCarryOverDecodesNothing) {
    ASSERT_EQ(start(0, 9600, PACK_START), -1);
    const int32_t decoded = ctx.decoder->frameIndex;
    // 200 bytes are 100 samples, fewer than the 160 of one 10 ms frame step. The pack yields no
    // frame, and that must count as success and not as an error.
    EXPECT_EQ(start(9600, 200, PACK_CONTINUE), -1);
    EXPECT_EQ(ctx.frontEnd->frameCount, 0);
    EXPECT_EQ(ctx.decoder->frameIndex, decoded);
    EXPECT_EQ(log->count("vad", "spec process err: -88\n"), 0);
}

TEST(VadDetectorErrorTest, DecoderErrorClosesTheStreamUntilTheNextStart) {
    vadtest::ScopedLogCapture log;
    vadtest::ModelDescription m = vadtest::syntheticModel();
    m.dim = 38;  // frames of 39 values cannot be scored
    // The array is resized to 2 * 38 + 1 = 77 values per Gaussian to match the changed dimension,
    // so init accepts the block and the mismatch shows up when the first pack is decoded.
    m.gaussians.assign(static_cast<size_t>(m.gaussianCount) * (2 * 38 + 1), -1.0f);
    const std::vector<uint8_t> block = vadtest::serialize(m);
    VadContext ctx{};
    ASSERT_EQ(vadInitWithModel(&ctx, 600, 200, 4.0f, block.data(), static_cast<int32_t>(block.size())), 0);
    const std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(1.0, 0.0, 0.0));
    EXPECT_EQ(vadStartDetect(&ctx, audio.data(), 9600, PACK_START), -1);
    EXPECT_EQ(log->count("vad", "vad process err: -1309\n", 3), 1);
    // The decoder error has reset the front end, so a continuing pack finds no open stream and is
    // refused with -89.
    EXPECT_EQ(vadEndDetect(&ctx, audio.data() + 9600, 9600, PACK_CONTINUE), -1);
    EXPECT_EQ(log->count("vad", "spec process err: -89\n", 3), 1);
    // The same audio reaches the decoder again and fails there with -1309, which proves that
    // PACK_START reopened the stream.
    EXPECT_EQ(vadStartDetect(&ctx, audio.data(), 9600, PACK_START), -1);
    EXPECT_EQ(log->count("vad", "vad process err: -1309\n", 3), 2) << "a new stream was opened and decoded";
    vadUninit(&ctx);
}

}  // namespace
}  // namespace yelm
