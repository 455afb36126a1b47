/*
 * Runs the detector on synthetic audio and checks its answers, its counters and its log lines.
 * Each test makes a Vad on a synthetic model block, calls init, feeds bytes to isSpeak and then
 * looks at internal state through VadTestPeer or at messages through the fixture's log. Log counts
 * add up over a whole test, so later expectations include the lines of earlier steps. The tags
 * "Vad" and "vad" are distinct, as the capture compares them exactly.
 */
#include "yelm/audio/Vad.h"

#include <gtest/gtest.h>

#include <vector>

#include "yelm/audio/VadTestModel.h"
#include "yelm/audio/VadTestSignals.h"
#include "yelm/audio/VadTestSupport.h"

namespace yelm {

// Exposes state that the results of isSpeak do not show. It stands outside the unnamed namespace
// so that code elsewhere can name it as yelm::VadTestPeer.
struct VadTestPeer {
    static int32_t packCount(const Vad& v) { return v.mPackCount; }
    static int32_t bufferLength(const Vad& v) { return v.mBufferLength; }
    static bool hasContext(const Vad& v) { return v.mVadContext != nullptr; }
    static bool ended(const Vad& v) { return v.mVadEnd; }
};

namespace {

using Peer = VadTestPeer;

class VadTest : public ::testing::Test {
  protected:
    // The returned object is built directly in the caller's variable, so no temporary adds a
    // "~Vad" line to the one DestructorLogs expects.
    Vad makeVad() {
        return Vad(vadtest::syntheticModelBlock().data(),
                   static_cast<int32_t>(vadtest::syntheticModelBlock().size()));
    }
    // Feeds the audio in chunks and returns the indices of the chunks for which isSpeak was true.
    static std::vector<size_t> feed(Vad& vad, const std::vector<uint8_t>& audio, size_t chunk) {
        std::vector<size_t> trues;
        for (size_t i = 0, off = 0; off < audio.size(); ++i, off += chunk) {
            // The last chunk may be short: 176,000 bytes in chunks of 6400 end with a 28th call of
            // 3200 bytes.
            const int bytes = static_cast<int>(std::min(chunk, audio.size() - off));
            if (vad.isSpeak(audio.data() + off, bytes)) {
                trues.push_back(i);
            }
        }
        return trues;
    }
    // Made anew for each test and destroyed after its body, so counts start at zero and the lines
    // of a detector's destructor are still caught.
    vadtest::ScopedLogCapture log;
};

TEST_F(VadTest, SpeakEndsExactlyOncePerUtterance) {
    Vad vad(vadtest::syntheticModelBlock().data(),
            static_cast<int32_t>(vadtest::syntheticModelBlock().size()));
    // 1 s noise, 1.5 s voiced, 3 s noise: the end (frame ~285, byte ~91000) falls in chunk 28 or later.
    const std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(1.0, 1.5, 3.0));
    for (size_t chunk : {3200u, 1000u, 6400u, 16000u}) {
        // The same object serves all chunk sizes, so this also shows that init clears the ended
        // state left by the previous round.
        ASSERT_TRUE(vad.init(600, 200, 4.0f));
        const std::vector<size_t> trues = feed(vad, audio, chunk);
        ASSERT_EQ(trues.size(), 1u) << "chunk " << chunk;
        // The end of the chunk that got the answer. The tone stops at sample 40000, and the answer
        // may come no earlier than 30 frames of 160 samples later, at byte 89,600.
        const size_t endByte = (trues[0] + 1) * chunk;
        EXPECT_GE(endByte, 2 * (40000u + 30u * 160u)) << "chunk " << chunk;
        // 60 frames after the tone, plus 16,000 bytes for audio still being gathered and one chunk
        // for rounding: 118,400 bytes for chunks of 3200.
        EXPECT_LE(endByte, 2 * (40000u + 60u * 160u) + 16000u + chunk) << "chunk " << chunk;
        EXPECT_TRUE(Peer::ended(vad));
        // Further audio, even speech, gets no second answer until the next init.
        EXPECT_TRUE(feed(vad, audio, chunk).empty()) << "chunk " << chunk;
    }
}

TEST_F(VadTest, EveryRecognitionGetsItsOwnEnd) {
    Vad vad = makeVad();
    for (double f0 : {140.0, 220.0}) {
        ASSERT_TRUE(vad.init(600, 200, 4.0f));
        EXPECT_EQ(feed(vad, vadtest::toBytes(vadtest::utterance(0.8, 1.2, 2.0, f0)), 3200).size(), 1u) << f0;
    }
    EXPECT_EQ(log->count("vad", "reseting vad process\n", 0), 2);
}

TEST_F(VadTest, NoiseAloneNeverEnds) {
    Vad vad = makeVad();
    ASSERT_TRUE(vad.init(600, 200, 4.0f));
    std::vector<int16_t> noise;
    vadtest::appendNoise(noise, 5.0);
    EXPECT_TRUE(feed(vad, vadtest::toBytes(noise), 3200).empty());
    // 160,000 bytes make 50 chunks, and every third chunk completes a window of 9600 bytes, so 16
    // steps run. This guards against passing because nothing was processed.
    EXPECT_GT(Peer::packCount(vad), 15);
}

// Window gathering: one row per chunk, with the steps run so far and the bytes held afterwards.
TEST_F(VadTest, ChunksGatherIntoWindows) {
    struct Step {
        int bytes;
        int32_t packs;
        int32_t held;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A step runs once more than 8000 bytes are held, and it empties the window: 8000 waits, 8002
    // runs. The window takes at most 16,000 bytes, so 16,001 are refused and what was held is
    // lost. 8000 + 9000 does not fit either, but 9000 alone does: it replaces the old bytes
    // without running a step, and the next 100 bytes trigger one.
    const Case cases[] = {
        {"3200-byte chunks", {{3200, 0, 3200}, {3200, 0, 6400}, {3200, 1, 0}, {3200, 1, 3200}}},
        {"exactly 8000 runs no step", {{8000, 0, 8000}, {2, 1, 0}}},
        {"16001 bytes are dropped and empty the window", {{6000, 0, 6000}, {16001, 0, 0}, {6000, 0, 6000}}},
        {"a chunk that does not fit replaces the window", {{8000, 0, 8000}, {9000, 0, 9000}, {100, 1, 0}}},
        {"16000 bytes into an empty window run a step", {{16000, 1, 0}}},
    };
    // One second of quiet noise is 32,000 bytes, enough for the largest step. Each step reads from
    // the start, since only the sizes matter here.
    const std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(1.0, 0.0, 0.0));
    for (const Case& c : cases) {
        Vad vad = makeVad();
        ASSERT_TRUE(vad.init(600, 200, 4.0f));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_FALSE(vad.isSpeak(audio.data(), c.steps[i].bytes)) << c.name << " " << i;
            EXPECT_EQ(Peer::packCount(vad), c.steps[i].packs) << c.name << " " << i;
            EXPECT_EQ(Peer::bufferLength(vad), c.steps[i].held) << c.name << " " << i;
        }
    }
}

TEST_F(VadTest, FirstStepStartsTheStream) {
    Vad vad = makeVad();
    ASSERT_TRUE(vad.init(600, 200, 4.0f));
    const std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(1.0, 0.0, 0.0));
    for (int i = 0; i < 6; ++i) {
        vad.isSpeak(audio.data() + i * 3200, 3200);
    }
    // Chunks 3 and 6 each complete a window; only the first of these two steps may log a reset.
    EXPECT_EQ(Peer::packCount(vad), 2);
    EXPECT_EQ(log->count("vad", "reseting vad process\n"), 1);
    EXPECT_EQ(log->count("vad", "spec process err: -89\n"), 0);
}

TEST_F(VadTest, ReleaseAndReinit) {
    Vad vad = makeVad();
    EXPECT_FALSE(vad.isSpeak(nullptr, 0));
    EXPECT_EQ(log->count("Vad", "checkVad: mVadBuffer == NULL\n", 0), 1);

    ASSERT_TRUE(vad.init(600, 200, 4.0f));
    EXPECT_EQ(log->count("Vad", "release\n", 0), 1) << "logged even with nothing to free";
    const std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(1.0, 0.0, 0.0));
    // 9000 bytes into an empty window exceed 8000, so this single call runs one step.
    vad.isSpeak(audio.data(), 9000);
    EXPECT_EQ(Peer::packCount(vad), 1);

    ASSERT_TRUE(vad.init(600, 200, 4.0f));
    EXPECT_EQ(log->count("Vad", "release\n", 0), 2);
    // Only the second init had a detector to tear down, hence one such line against two of
    // "release".
    EXPECT_EQ(log->count("vad", "uninit vad successful!\n"), 1);
    EXPECT_EQ(Peer::packCount(vad), 0);
    vad.isSpeak(audio.data(), 9000);
    EXPECT_EQ(log->count("vad", "reseting vad process\n"), 2) << "a fresh detector starts with PACK_START";

    vad.release();
    EXPECT_FALSE(Peer::hasContext(vad));
    EXPECT_FALSE(vad.isSpeak(audio.data(), 9000));
    EXPECT_EQ(log->count("Vad", "checkVad: mVadBuffer == NULL\n", 0), 2);
}

TEST_F(VadTest, FailedInitRunsNoStep) {
    vadtest::ModelDescription m = vadtest::syntheticModel();
    // Everything but the version stays as in the working model, so the version alone makes init
    // fail.
    m.version = 3;
    const std::vector<uint8_t> bad = vadtest::serialize(m);
    Vad vad(bad.data(), static_cast<int32_t>(bad.size()));
    EXPECT_FALSE(vad.init(600, 200, 4.0f));
    EXPECT_FALSE(Peer::hasContext(vad));
    const std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(0.5, 1.0, 2.0));
    EXPECT_TRUE(feed(vad, audio, 3200).empty());
    EXPECT_EQ(Peer::packCount(vad), 0);
    // A failed init is reported by another line than the missing buffer in ReleaseAndReinit.
    EXPECT_GT(log->count("Vad", "isSpeak: mVadContext == NULL\n", 0), 5);
    EXPECT_EQ(log->count("vad", "reseting vad process\n"), 0);
}

TEST_F(VadTest, AllocationFailureInInitRunsNoStep) {
    Vad vad = makeVad();
    bool ok;
    {
        // The fifth allocation inside init fails. The scope closes before any audio is fed, so the
        // silence that follows comes from the missing context and not from further failures.
        vadtest::ScopedAllocFailure failure(5);
        ok = vad.init(600, 200, 4.0f);
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Peer::hasContext(vad));
    const std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(0.5, 1.0, 2.0));
    EXPECT_TRUE(feed(vad, audio, 3200).empty());
    EXPECT_EQ(Peer::packCount(vad), 0);
    // The next init builds a working detector again.
    ASSERT_TRUE(vad.init(600, 200, 4.0f));
    EXPECT_EQ(feed(vad, audio, 3200).size(), 1u);
}

TEST_F(VadTest, DestructorLogs) {
    {
        // The inner scope destroys the detector while the log is still capturing; init gives it a
        // context to tear down.
        Vad vad = makeVad();
        ASSERT_TRUE(vad.init(600, 200, 4.0f));
    }
    EXPECT_EQ(log->count("Vad", "~Vad\n", 0), 1);
    EXPECT_EQ(log->count("vad", "uninit vad successful!\n"), 1);
}

}  // namespace
}  // namespace yelm
