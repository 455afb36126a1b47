// The codec behind AudioEncoder: cuts 16 kHz mono 16-bit little-endian PCM into 80 ms frames and encodes each
// one with libopus as a record of a 2-byte big-endian length followed by the packet.
//
// Bytes that do not fill a whole frame wait for the next call; a last call encodes them, padded with silence,
// as one final frame (also when nothing waits). Not thread-safe: one owner calls every operation.
#pragma once

#include <cstdint>

struct OpusEncoder;

namespace yelm {

class AudioEncoderWrapper {
  public:
    static constexpr int32_t TYPE_BV32_FLOAT = 1;  // no such encoder exists: every encode fails
    static constexpr int32_t TYPE_OPUS = 2;

    static constexpr int32_t kSampleRateHz = 16000;
    static constexpr int32_t kFrameSamples = 1280;  // 80 ms
    static constexpr int32_t kFrameBytes = kFrameSamples * 2;
    static constexpr int32_t kMaxPacketBytes = 2048;
    static constexpr int32_t kLengthBytes = 2;
    static constexpr int32_t kMaxRecordBytes = kLengthBytes + kMaxPacketBytes;
    static constexpr int32_t kLowBitrateBps = 32000;
    static constexpr int32_t kHighBitrateBps = 64000;

    AudioEncoderWrapper() = default;
    ~AudioEncoderWrapper();
    AudioEncoderWrapper(const AudioEncoderWrapper&) = delete;
    AudioEncoderWrapper& operator=(const AudioEncoderWrapper&) = delete;

    void setType(int type) { mType = type; }
    // Only 32000 and 64000 bit/s are accepted; any other value gives 32000.
    void setBitrate(int bitrate);

    // Creates the Opus encoder for the Opus type (other types need nothing); 0, or -1 when libopus refuses.
    int init();

    // Encodes the bytes held back from earlier calls followed by `bytes` bytes of pcm (null: none) and
    // writes the records at out, setting *outBytes to their size. out must hold maxOutputBytes(bytes, isLast)
    // bytes. 0 on success; -1 when the type has no encoder, there is no Opus encoder, bytes is negative or
    // libopus fails (*outBytes then counts the records written before the failure).
    int encode(const uint8_t* pcm, int bytes, bool isLast, uint8_t* out, int* outBytes);

    // The most bytes one encode call with a chunk of that size can write.
    int maxOutputBytes(int bytes, bool isLast) const;

  private:
    friend struct AudioEncoderTestPeer;

    // Encodes one frame of mFrame and appends its record at out + *written; false when libopus fails.
    bool encodeFrame(uint8_t* out, int* written);
    // Fills mFrame from `bytes` little-endian bytes (at most one frame), the rest with silence.
    void loadFrame(const uint8_t* bytes, int count);

    int32_t mType = TYPE_OPUS;
    int32_t mBitrate = kLowBitrateBps;
    uint8_t mStaging[kFrameBytes] = {};
    int32_t mStagedBytes = 0;
    OpusEncoder* mEncoder = nullptr;
    int16_t mFrame[kFrameSamples] = {};
};

}  // namespace yelm
