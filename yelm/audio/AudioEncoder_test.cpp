/*
 * Checks how AudioEncoder turns configuration values into a wrapper and what its callers get back
 * from encode and getOutput. The table tests build a new store and encoder for each row, so no
 * codec or staged byte carries over; the others follow one encoder through several calls. Private
 * state is read through the peer struct, and the log is captured to see when init reports that no
 * encoder is needed.
 */
#include "yelm/audio/AudioEncoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "yelm/audio/AudioEncoderTestSupport.h"
#include "yelm/audio/VadTestSupport.h"

namespace yelm {
namespace {

using Peer = AudioEncoderTestPeer;
using encodertest::opusConfig;
using encodertest::parseRecords;

constexpr const char kNoEncoder[] = "no need encoder!";

// A fixed pattern that is not silence, the same in each run: byte 7 is 259 cut to 8 bits, which is
// 3.
std::shared_ptr<std::vector<uint8_t>> samples(size_t bytes) {
    auto pcm = std::make_shared<std::vector<uint8_t>>(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        (*pcm)[i] = static_cast<uint8_t>(i * 37);
    }
    return pcm;
}

// One row per value of "asr.format.codec": what init answers and chooses, and what a last call with 320
// bytes gives.
TEST(AudioEncoderTest, CodecSelection) {
    struct Row {
        const char* what;
        std::function<void(YelmConfig&)> configure;
        bool initResult;
        bool hasWrapper;
        int type;
        int encodeResult;
        size_t outputBytes;  // for a failed encode; a successful one gives one record
    };
    auto codec = [](const char* text) {
        // Captures only the pointer, so the text must outlive the rows; the string constants
        // passed here do.
        return [text](YelmConfig& c) { c.setString("asr.format.codec", text); };
    };
    const Row rows[] = {
        {"default store", [](YelmConfig&) {}, false, false, 0, -1, 0},
        {"PCM", codec(CODEC_PCM), false, false, 0, -1, 0},
        {"PCM_SOUNDAI", codec(CODEC_PCM_SOUNDAI), false, false, 0, -1, 0},
        {"OPUS", codec(CODEC_OPUS), true, true, AudioEncoderWrapper::TYPE_OPUS, 0, 0},
        // 320 bytes are two blocks of 160: 40 prepared zero bytes, no encoder.
        {"BV32_FLOAT", codec(CODEC_BV32_FLOAT), true, true, AudioEncoderWrapper::TYPE_BV32_FLOAT, -1, 40},
        {"MP3", codec(CODEC_MP3), true, true, AudioEncoderWrapper::TYPE_OPUS, 0, 0},
        {"lower-case opus", codec("opus"), true, true, AudioEncoderWrapper::TYPE_OPUS, 0, 0},
        {"lower-case pcm", codec("pcm"), true, true, AudioEncoderWrapper::TYPE_OPUS, 0, 0},
        {"empty", codec(""), true, true, AudioEncoderWrapper::TYPE_OPUS, 0, 0},
        // Stored with another kind: the codec stays unread (empty) and counts as unknown.
        {"int codec", [](YelmConfig& c) { c.setInt("asr.format.codec", 1); }, true, true,
         AudioEncoderWrapper::TYPE_OPUS, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        vadtest::ScopedLogCapture log;
        auto config = std::make_shared<YelmConfig>();
        row.configure(*config);
        AudioEncoder encoder(config);
        // The pointer itself is null until the first encode, so a caller must not dereference it
        // before then.
        EXPECT_EQ(encoder.getOutput(), nullptr);
        EXPECT_EQ(encoder.init(), row.initResult);
        EXPECT_EQ(log->count("AudioEncoder", kNoEncoder, Logger::INFO_LEVEL), row.initResult ? 0 : 1);
        const auto& wrapper = Peer::wrapper(encoder);
        ASSERT_EQ(wrapper != nullptr, row.hasWrapper);
        // The raw codecs create no wrapper, so the type in their rows is not compared.
        if (wrapper) {
            EXPECT_EQ(Peer::type(*wrapper), row.type);
            EXPECT_EQ(Peer::bitrate(*wrapper), 32000);
        }

        // 320 bytes are far below one frame; only isLast makes them come out as a record.
        EXPECT_EQ(encoder.encode(samples(320), true), row.encodeResult);
        ASSERT_NE(encoder.getOutput(), nullptr);
        if (row.encodeResult == 0) {
            EXPECT_EQ(parseRecords(*encoder.getOutput()).size(), 1u);
        } else {
            // Without a wrapper the output stays empty. For BV32_FLOAT it was sized before the
            // wrapper refused, so its zero bytes remain.
            EXPECT_EQ(*encoder.getOutput(), std::vector<uint8_t>(row.outputBytes, 0));
        }
    }
}

// "asr.opus.bitrate" absent or 32000 gives 32000 bit/s, any other int 64000; only Opus reads it.
TEST(AudioEncoderTest, BitrateFromConfiguration) {
    struct Row {
        const char* codec;
        std::function<void(YelmConfig&)> configure;
        int bitrate;
    };
    auto rate = [](int value) { return [value](YelmConfig& c) { c.setInt("asr.opus.bitrate", value); }; };
    // 48000 gives 64000 because AudioEncoder maps it before the wrapper sees it. A rate stored as
    // a string is not read as an int, so the preset 32000 stays. MP3 ends up with the Opus type
    // too, but its branch never reads the rate key.
    const Row rows[] = {
        {CODEC_OPUS, [](YelmConfig&) {}, 32000},
        {CODEC_OPUS, rate(32000), 32000},
        {CODEC_OPUS, rate(48000), 64000},
        {CODEC_OPUS, rate(64000), 64000},
        {CODEC_OPUS, rate(16000), 64000},
        {CODEC_OPUS, rate(0), 64000},
        {CODEC_OPUS, [](YelmConfig& c) { c.setString("asr.opus.bitrate", "64000"); }, 32000},
        {CODEC_MP3, rate(64000), 32000},
    };
    for (const Row& row : rows) {
        auto config = std::make_shared<YelmConfig>();
        config->setString("asr.format.codec", row.codec);
        row.configure(*config);
        AudioEncoder encoder(config);
        ASSERT_TRUE(encoder.init());
        const auto& wrapper = Peer::wrapper(encoder);
        ASSERT_NE(wrapper, nullptr);
        // The pointer difference is the row's index, which tells apart rows with the same codec.
        EXPECT_EQ(Peer::bitrate(*wrapper), row.bitrate) << row.codec << " row " << (&row - rows);
        // The rate reaches libopus.
        opus_int32 applied = 0;
        ASSERT_EQ(opus_encoder_ctl(Peer::opus(*wrapper), OPUS_GET_BITRATE(&applied)), OPUS_OK);
        EXPECT_EQ(applied, row.bitrate) << row.codec << " row " << (&row - rows);
    }
}

TEST(AudioEncoderTest, EveryCallHandsOutAFreshOutput) {
    AudioEncoder encoder(opusConfig());
    ASSERT_TRUE(encoder.init());
    ASSERT_EQ(encoder.encode(samples(2560), false), 0);
    // getOutput returns a reference to the member, so the pointer has to be copied: a reference
    // would follow the next call and always equal the new output. The copy of the bytes below
    // shows whether the old block is changed in place.
    const std::shared_ptr<std::vector<uint8_t>> first = encoder.getOutput();
    const std::vector<uint8_t> firstBytes = *first;
    ASSERT_EQ(parseRecords(firstBytes).size(), 1u);

    // 1000 bytes do not fill a frame, so the call succeeds with an empty output and the bytes stay
    // staged.
    ASSERT_EQ(encoder.encode(samples(1000), false), 0);
    EXPECT_NE(encoder.getOutput(), first);
    EXPECT_TRUE(encoder.getOutput()->empty());
    EXPECT_EQ(*first, firstBytes);

    // A null chunk is an empty one: the last call flushes the 1000 staged bytes.
    ASSERT_EQ(encoder.encode(nullptr, true), 0);
    EXPECT_EQ(parseRecords(*encoder.getOutput()).size(), 1u);
    EXPECT_EQ(*first, firstBytes);
}

TEST(AudioEncoderTest, ReinitReplacesTheCodec) {
    auto config = opusConfig();
    AudioEncoder encoder(config);
    ASSERT_TRUE(encoder.init());
    // Holding the old wrapper keeps it alive, so the new one cannot get the same address and the
    // comparison below means something.
    const std::shared_ptr<AudioEncoderWrapper> opus = Peer::wrapper(encoder);

    config->setString("asr.format.codec", CODEC_BV32_FLOAT);
    ASSERT_TRUE(encoder.init());
    EXPECT_NE(Peer::wrapper(encoder), opus);
    // Fails because the new wrapper has the BV32_FLOAT type; the Opus one would have staged these
    // bytes and answered 0.
    EXPECT_EQ(encoder.encode(samples(320), false), -1);

    // Raw audio needs no encoder: the codec changes, the earlier wrapper stays.
    config->setString("asr.format.codec", CODEC_PCM);
    const std::shared_ptr<AudioEncoderWrapper> bv32 = Peer::wrapper(encoder);
    EXPECT_FALSE(encoder.init());
    EXPECT_EQ(Peer::codec(encoder), CODEC_PCM);
    EXPECT_EQ(Peer::wrapper(encoder), bv32);
}

TEST(AudioEncoderTest, WithoutAStoreActsAsIfNoKeyWereSet) {
    AudioEncoder encoder(nullptr);
    // With no store mCodec stays empty, which is neither of the raw codecs, so a wrapper is made
    // and keeps its default type and rate.
    ASSERT_TRUE(encoder.init());
    EXPECT_EQ(Peer::codec(encoder), "");
    ASSERT_NE(Peer::wrapper(encoder), nullptr);
    EXPECT_EQ(Peer::type(*Peer::wrapper(encoder)), AudioEncoderWrapper::TYPE_OPUS);
    EXPECT_EQ(Peer::bitrate(*Peer::wrapper(encoder)), 32000);
}

}  // namespace
}  // namespace yelm
