// Test helpers for the speech encoder: access to its state, a record parser and an Opus decoder.
#pragma once

#include <gtest/gtest.h>
#include <opus/opus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/audio/AudioEncoder.h"
#include "yelm/audio/AudioEncoderWrapper.h"

namespace yelm {

struct AudioEncoderTestPeer {
    static const std::string& codec(const AudioEncoder& e) { return e.mCodec; }
    static const std::shared_ptr<AudioEncoderWrapper>& wrapper(const AudioEncoder& e) { return e.mWrapper; }
    static int32_t type(const AudioEncoderWrapper& w) { return w.mType; }
    static int32_t bitrate(const AudioEncoderWrapper& w) { return w.mBitrate; }
    static int32_t stagedBytes(const AudioEncoderWrapper& w) { return w.mStagedBytes; }
    static OpusEncoder* opus(const AudioEncoderWrapper& w) { return w.mEncoder; }
};

namespace encodertest {

// Splits records of a 2-byte big-endian length and a packet; fails the test on a malformed block.
inline std::vector<std::vector<uint8_t>> parseRecords(const std::vector<uint8_t>& block) {
    std::vector<std::vector<uint8_t>> packets;
    size_t pos = 0;
    while (pos < block.size()) {
        if (block.size() - pos < 2) {
            ADD_FAILURE() << "truncated length at " << pos;
            return {};
        }
        const size_t length = (static_cast<size_t>(block[pos]) << 8) | block[pos + 1];
        pos += 2;
        if (length == 0 || length > 2048 || block.size() - pos < length) {
            ADD_FAILURE() << "bad record length " << length << " at " << pos - 2 << " of " << block.size();
            return {};
        }
        packets.emplace_back(block.begin() + static_cast<std::ptrdiff_t>(pos),
                             block.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    }
    return packets;
}

class Decoder {
  public:
    Decoder() {
        int error = 0;
        mDecoder = opus_decoder_create(16000, 1, &error);
        EXPECT_EQ(error, OPUS_OK);
    }
    ~Decoder() { opus_decoder_destroy(mDecoder); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Decodes one packet, appending its samples; the sample count, or a negative libopus error.
    int decode(const std::vector<uint8_t>& packet, std::vector<int16_t>& pcm) {
        std::vector<int16_t> frame(5760);
        const int n = opus_decode(mDecoder, packet.data(), static_cast<opus_int32>(packet.size()),
                                  frame.data(), static_cast<int>(frame.size()), 0);
        if (n > 0) {
            pcm.insert(pcm.end(), frame.begin(), frame.begin() + n);
        }
        return n;
    }

  private:
    OpusDecoder* mDecoder = nullptr;
};

inline std::shared_ptr<std::vector<uint8_t>> chunk(const std::vector<uint8_t>& audio, size_t offset,
                                                   size_t bytes) {
    return std::make_shared<std::vector<uint8_t>>(
        audio.begin() + static_cast<std::ptrdiff_t>(offset),
        audio.begin() + static_cast<std::ptrdiff_t>(offset + bytes));
}

// A store that asks for Opus, at the given bit rate when it is not 0.
inline std::shared_ptr<YelmConfig> opusConfig(int bitrate = 0) {
    auto config = std::make_shared<YelmConfig>();
    config->setString(YelmConfig::Asr::Format::CODEC, CODEC_OPUS);
    if (bitrate != 0) {
        config->setInt(YelmConfig::Asr::Opus::BITRATE, bitrate);
    }
    return config;
}

}  // namespace encodertest
}  // namespace yelm
