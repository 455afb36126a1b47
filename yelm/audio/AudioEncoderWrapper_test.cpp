/*
 * Checks the framing, padding and libopus settings of the wrapper, mostly through AudioEncoder as
 * a caller would use it. Synthetic audio is cut into chunks and encoded, and the resulting blocks
 * are parsed into records that are counted, decoded or compared byte for byte. The byte
 * comparisons rely on two encoders with the same settings giving equal packets for equal frames,
 * so both must see the same audio from their first call on. The peer struct gives access to the
 * staged byte count and the libopus handle.
 */
#include "yelm/audio/AudioEncoderWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "yelm/audio/AudioEncoder.h"
#include "yelm/audio/AudioEncoderTestSupport.h"
#include "yelm/audio/VadTestSignals.h"

namespace yelm {
namespace {

using Peer = AudioEncoderTestPeer;
using encodertest::chunk;
using encodertest::opusConfig;
using encodertest::parseRecords;

constexpr size_t kFrameBytes = AudioEncoderWrapper::kFrameBytes;

// The tests count on 32000 bytes per second of audio: 0.16 s is 5120 bytes, or two frames.
std::vector<uint8_t> voicedAudio(double seconds, double f0 = 200.0) {
    std::vector<int16_t> pcm;
    vadtest::appendVoiced(pcm, f0, seconds);
    return vadtest::toBytes(pcm);
}

// Joins the blocks without marks between them, so runs with different call boundaries can be
// compared as one stream.
std::vector<uint8_t> concat(const std::vector<std::vector<uint8_t>>& blocks) {
    std::vector<uint8_t> all;
    for (const auto& b : blocks) {
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

// Encodes audio in chunks of the given sizes (cycled), then an empty last call; one block per call.
std::vector<std::vector<uint8_t>> encodeInChunks(AudioEncoder& encoder, const std::vector<uint8_t>& audio,
                                                 const std::vector<size_t>& sizes) {
    std::vector<std::vector<uint8_t>> blocks;
    size_t offset = 0;
    for (size_t i = 0; offset < audio.size(); ++i) {
        // The last chunk shrinks to what is left. sizes must not be empty, and at least one entry
        // must be above 0, or the loop would not end.
        const size_t n = std::min(sizes[i % sizes.size()], audio.size() - offset);
        EXPECT_EQ(encoder.encode(chunk(audio, offset, n), false), 0);
        blocks.push_back(*encoder.getOutput());
        offset += n;
    }
    // Fewer than 2560 bytes can be waiting here, so this call adds exactly one record, which is
    // pure silence when nothing waits.
    EXPECT_EQ(encoder.encode(std::make_shared<std::vector<uint8_t>>(), true), 0);
    blocks.push_back(*encoder.getOutput());
    return blocks;
}

// Largest normalised cross-correlation of the decoded signal against the input, over the codec's delay.
double bestCorrelation(const std::vector<int16_t>& in, const std::vector<int16_t>& out) {
    double best = 0.0;
    // Leaves out 1600 samples (100 ms) at each end, where the codec starts up or the delayed
    // output runs out. The input must be longer than 3200 samples, or nothing is compared.
    const size_t begin = 1600;
    const size_t end = in.size() - 1600;
    // The decoded signal lags the input by an unknown amount, so each shift up to 800 samples (50
    // ms) is tried and the best one counts.
    for (size_t lag = 0; lag <= 800; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = begin; i < end && i + lag < out.size(); ++i) {
            xy += double(in[i]) * out[i + lag];
            xx += double(in[i]) * in[i];
            yy += double(out[i + lag]) * out[i + lag];
        }
        if (xx > 0 && yy > 0) {
            // Dividing by both energies makes the result independent of loudness: 1 means the same
            // shape at any volume. The check above avoids a division by zero on silence.
            best = std::max(best, xy / std::sqrt(xx * yy));
        }
    }
    return best;
}

TEST(AudioEncoderWrapperTest, RecordsDecodeBackToTheInput) {
    for (int bitrate : {32000, 64000}) {
        SCOPED_TRACE(bitrate);
        AudioEncoder encoder(opusConfig(bitrate));
        ASSERT_TRUE(encoder.init());
        // 2 s: 25 whole frames in 100 ms chunks, then the flush adds one frame of silence.
        std::vector<int16_t> input;
        vadtest::appendVoiced(input, 200.0, 2.0);
        const std::vector<uint8_t> audio = vadtest::toBytes(input);
        // Chunks of 3200 bytes do not line up with frames of 2560: the first three calls leave
        // 640, 1280 and 1920 bytes staged, and the fourth yields two records and leaves none.
        const std::vector<std::vector<uint8_t>> blocks = encodeInChunks(encoder, audio, {3200});

        std::vector<std::vector<uint8_t>> packets;
        for (const auto& block : blocks) {
            // Each block is parsed on its own, so a record split across two outputs would fail
            // here, although the joined stream would still parse.
            for (auto& p : parseRecords(block)) {
                packets.push_back(std::move(p));
            }
        }
        ASSERT_EQ(packets.size(), 26u);
        // Packets of 256 bytes or more put a non-zero high byte into the length.
        size_t longPackets = 0;
        // One decoder takes all packets in order, because Opus carries state from packet to
        // packet.
        encodertest::Decoder decoder;
        std::vector<int16_t> decoded;
        for (const auto& packet : packets) {
            longPackets += packet.size() >= 256 ? 1 : 0;
            EXPECT_EQ(
                opus_packet_get_nb_samples(packet.data(), static_cast<opus_int32>(packet.size()), 16000),
                1280);
            ASSERT_EQ(decoder.decode(packet, decoded), 1280);
        }
        EXPECT_GT(longPackets, 0u);
        ASSERT_EQ(decoded.size(), 26u * 1280u);
        // The codec is lossy, so the samples cannot be compared for equality; the shape of the
        // wave is compared instead.
        EXPECT_GT(bestCorrelation(input, decoded), 0.8);
        // The final frame is silence.
        double tail = 0;
        // Looks only at the last 640 samples (40 ms), since the codec's delay lets the voiced
        // sound run on into the start of the final frame.
        for (size_t i = decoded.size() - 640; i < decoded.size(); ++i) {
            tail = std::max(tail, std::fabs(double(decoded[i])));
        }
        EXPECT_LT(tail, 200.0);
    }
}

TEST(AudioEncoderWrapperTest, LengthPrefixIsBigEndian) {
    // At 64000 bit/s a frame of 80 ms averages about 640 bytes, enough to need both length bytes.
    AudioEncoder encoder(opusConfig(64000));
    ASSERT_TRUE(encoder.init());
    const std::vector<uint8_t> audio = voicedAudio(0.16);
    // Exactly one frame with nothing staged gives a single record, so its length must be the block
    // size less the 2 prefix bytes.
    ASSERT_EQ(encoder.encode(chunk(audio, 0, kFrameBytes), false), 0);
    const std::vector<uint8_t>& out = *encoder.getOutput();
    ASSERT_GE(out.size(), 2u);
    const size_t length = out.size() - 2;
    // Below 256 the high byte would be 0 and the shift would go untested.
    ASSERT_GE(length, 256u);
    EXPECT_EQ(out[0], length >> 8);
    EXPECT_EQ(out[1], length & 0xff);
}

// Each row is a sequence of calls on one encoder: chunk bytes, isLast, records expected, bytes left staged.
TEST(AudioEncoderWrapperTest, PartialFramesWaitForTheNextCall) {
    struct Call {
        size_t bytes;
        bool isLast;
        size_t records;
        int staged;
    };
    // In the fifth row 7780 bytes give 3 records and leave 100; adding 2500 makes 2600, which is
    // one whole frame and a flushed rest of 40, so 2 records. In the sixth, the last two calls
    // bring 2559 + 2562 = 5121 bytes: two frames and one byte left.
    const std::vector<std::vector<Call>> cases = {
        {{2000, false, 0, 2000}, {2000, false, 1, 1440}, {0, true, 1, 0}},
        {{2560, false, 1, 0}, {0, true, 1, 0}},
        {{0, true, 1, 0}},
        {{0, false, 0, 0}, {1, true, 1, 0}},
        {{3 * 2560 + 100, false, 3, 100}, {2500, true, 2, 0}},
        {{2559, false, 0, 2559}, {1, false, 1, 0}, {2559, false, 0, 2559}, {2562, false, 2, 1}},
        {{1440, false, 0, 1440}, {3 * 2560, true, 4, 0}},
        // After a last call the next recognition starts from an empty staging area.
        {{1000, true, 1, 0}, {2000, false, 0, 2000}, {560, false, 1, 0}},
    };
    // chunk does not check its range, so the audio must cover the longest row: 7780 + 2500 = 10280
    // of these 32000 bytes.
    const std::vector<uint8_t> audio = voicedAudio(1.0);
    for (size_t c = 0; c < cases.size(); ++c) {
        AudioEncoder encoder(opusConfig());
        ASSERT_TRUE(encoder.init());
        size_t offset = 0;
        for (size_t i = 0; i < cases[c].size(); ++i) {
            const Call& call = cases[c][i];
            SCOPED_TRACE(::testing::Message() << "case " << c << " call " << i);
            ASSERT_EQ(encoder.encode(chunk(audio, offset, call.bytes), call.isLast), 0);
            offset += call.bytes;
            EXPECT_EQ(parseRecords(*encoder.getOutput()).size(), call.records);
            // The record count alone would not show staged bytes being lost or doubled until a
            // later call.
            EXPECT_EQ(Peer::stagedBytes(*Peer::wrapper(encoder)), call.staged);
        }
    }
}

// However the audio is cut, the encoder sees the same frames: the records are byte for byte the same as for
// one chunk, also for a chunk far above the 4096 output bytes and 32000 work bytes of one call.
TEST(AudioEncoderWrapperTest, ChunkingDoesNotChangeTheRecords) {
    // Voiced sound followed by noise makes the frames differ, so a frame dropped, repeated or
    // shifted would change the records.
    std::vector<int16_t> pcm;
    vadtest::appendVoiced(pcm, 180.0, 1.5);
    vadtest::appendNoise(pcm, 1.5, 3000, 7);
    const std::vector<uint8_t> audio = vadtest::toBytes(pcm);  // 96000 bytes: 37.5 frames
    for (int bitrate : {32000, 64000}) {
        SCOPED_TRACE(bitrate);
        AudioEncoder whole(opusConfig(bitrate));
        ASSERT_TRUE(whole.init());
        // The reference is one last call with everything: 37 whole frames, then the remaining half
        // frame padded, hence 38 records.
        ASSERT_EQ(whole.encode(std::make_shared<std::vector<uint8_t>>(audio), true), 0);
        const std::vector<uint8_t> expected = *whole.getOutput();
        EXPECT_EQ(parseRecords(expected).size(), 38u);
        // Makes sure that this run really went past the minimum output size and used the enlarged
        // buffer.
        if (bitrate == 64000) {
            EXPECT_GT(expected.size(), 4096u);
        }

        // The odd sizes also cut samples in half. In the first list 1 and 333 bytes are only
        // staged, 2559 then completes a frame and leaves 333, and 4097 completes another and
        // leaves 1870. 2560 never stages anything, and 40000 brings several frames at once.
        for (const std::vector<size_t>& sizes :
             std::vector<std::vector<size_t>>{{1, 333, 2559, 4097, 1001}, {2560}, {3200}, {16000}, {40000}}) {
            AudioEncoder pieces(opusConfig(bitrate));
            ASSERT_TRUE(pieces.init());
            EXPECT_EQ(concat(encodeInChunks(pieces, audio, sizes)), expected) << "first size " << sizes[0];
        }
    }
}

// The final frame holds the remainder followed by silence, not bytes of earlier frames.
TEST(AudioEncoderWrapperTest, FinalFrameIsPaddedWithSilence) {
    const std::vector<uint8_t> loud = voicedAudio(0.48);  // 3 frames
    // 1441 bytes are 720 samples and the low byte of one more.
    const std::vector<uint8_t> rest(loud.begin(), loud.begin() + 1441);
    std::vector<uint8_t> padded = rest;
    padded.resize(kFrameBytes, 0);
    // The odd byte is a half sample: the padded frame keeps it as the low byte of a sample.

    AudioEncoder flushed(opusConfig());
    AudioEncoder explicitPad(opusConfig());
    ASSERT_TRUE(flushed.init());
    ASSERT_TRUE(explicitPad.init());
    // Both encoders first take the same three frames. That gives them equal libopus state, without
    // which the final packets could differ, and leaves loud samples in mFrame that missing padding
    // would let through.
    for (AudioEncoder* e : {&flushed, &explicitPad}) {
        ASSERT_EQ(e->encode(std::make_shared<std::vector<uint8_t>>(loud), false), 0);
    }
    ASSERT_EQ(flushed.encode(std::make_shared<std::vector<uint8_t>>(rest), true), 0);
    // The padded chunk is a whole frame, so it is encoded at once without isLast and gives one
    // record, like the flush.
    ASSERT_EQ(explicitPad.encode(std::make_shared<std::vector<uint8_t>>(padded), false), 0);
    EXPECT_EQ(*flushed.getOutput(), *explicitPad.getOutput());
    EXPECT_EQ(parseRecords(*flushed.getOutput()).size(), 1u);
}

TEST(AudioEncoderWrapperTest, RefusesWithoutAnEncoder) {
    std::vector<uint8_t> pcm(kFrameBytes, 1);
    // The fill pattern shows whether a refused call wrote anything to the buffer.
    std::vector<uint8_t> out(8192, 0xAB);
    struct Row {
        const char* what;
        int type;
        bool initialised;
        int bytes;
    };
    // For types other than Opus init answers 0 without creating anything, so the refusal has to
    // come from encode.
    const Row rows[] = {
        {"opus before init", AudioEncoderWrapper::TYPE_OPUS, false, static_cast<int>(kFrameBytes)},
        {"bv32", AudioEncoderWrapper::TYPE_BV32_FLOAT, true, static_cast<int>(kFrameBytes)},
        {"unknown type", 7, true, static_cast<int>(kFrameBytes)},
        {"negative size", AudioEncoderWrapper::TYPE_OPUS, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AudioEncoderWrapper wrapper;
        wrapper.setType(row.type);
        if (row.initialised) {
            ASSERT_EQ(wrapper.init(), 0);
        }
        int produced = 12345;
        // isLast is set because such a call would have to write a record if it were not refused.
        EXPECT_EQ(wrapper.encode(pcm.data(), row.bytes, true, out.data(), &produced), -1);
        // A refusal up front leaves the count alone, unlike a libopus failure, which sets it to
        // the bytes written so far.
        EXPECT_EQ(produced, 12345);
        EXPECT_EQ(out, std::vector<uint8_t>(8192, 0xAB));
    }
}

TEST(AudioEncoderWrapperTest, InitConfiguresTheOpusEncoder) {
    AudioEncoderWrapper wrapper;
    ASSERT_EQ(wrapper.init(), 0);
    // A second init replaces the encoder (the old one is released; ASan would see a leak).
    ASSERT_EQ(wrapper.init(), 0);
    // The handle is fetched after the second init, as the first encoder is destroyed by then. The
    // values are read back from libopus itself, which shows that they arrived there.
    OpusEncoder* opus = Peer::opus(wrapper);
    ASSERT_NE(opus, nullptr);
    opus_int32 value = 0;
    ASSERT_EQ(opus_encoder_ctl(opus, OPUS_GET_BITRATE(&value)), OPUS_OK);
    EXPECT_EQ(value, 32000);
    ASSERT_EQ(opus_encoder_ctl(opus, OPUS_GET_COMPLEXITY(&value)), OPUS_OK);
    EXPECT_EQ(value, 10);
    ASSERT_EQ(opus_encoder_ctl(opus, OPUS_GET_PACKET_LOSS_PERC(&value)), OPUS_OK);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(opus_encoder_ctl(opus, OPUS_GET_LSB_DEPTH(&value)), OPUS_OK);
    EXPECT_EQ(value, 16);
    ASSERT_EQ(opus_encoder_ctl(opus, OPUS_GET_APPLICATION(&value)), OPUS_OK);
    EXPECT_EQ(value, OPUS_APPLICATION_VOIP);
    ASSERT_EQ(opus_encoder_ctl(opus, OPUS_GET_SAMPLE_RATE(&value)), OPUS_OK);
    EXPECT_EQ(value, 16000);
}

TEST(AudioEncoderWrapperTest, SetBitrateAcceptsOnlyTheTwoRates) {
    const std::pair<int, int> rows[] = {{32000, 32000}, {64000, 64000},  {48000, 32000},
                                        {0, 32000},     {-64000, 32000}, {128000, 32000}};
    for (const auto& [given, kept] : rows) {
        AudioEncoderWrapper wrapper;
        // Starting from 64000 shows that a rejected value falls back to 32000 instead of keeping
        // the rate set before.
        wrapper.setBitrate(64000);
        wrapper.setBitrate(given);
        EXPECT_EQ(Peer::bitrate(wrapper), kept) << given;
    }
}

}  // namespace
}  // namespace yelm
