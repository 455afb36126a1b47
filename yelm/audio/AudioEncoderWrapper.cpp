/*
 * Cuts a byte stream into fixed frames and writes each as one length-prefixed Opus packet. encode
 * first completes the frame waiting in mStaging, then takes whole frames straight from the input
 * and stages the rest; loadFrame turns bytes into samples in mFrame, which encodeFrame reads.
 * mStagedBytes links one call to the next and stays below kFrameBytes between calls. A new bit
 * rate reaches libopus only through the next init.
 */
#include "yelm/audio/AudioEncoderWrapper.h"

#include <opus/opus.h>

#include <algorithm>
#include <cstring>

#include "yelm/base/Logger.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "AudioEncoder";
constexpr int kComplexity = 10;
constexpr int kPacketLossPercent = 0;
constexpr int kLsbDepthBits = 16;

}  // namespace

AudioEncoderWrapper::~AudioEncoderWrapper() {
    if (mEncoder != nullptr) {
        opus_encoder_destroy(mEncoder);
    }
}

void AudioEncoderWrapper::setBitrate(int bitrate) {
    mBitrate = (bitrate == kLowBitrateBps || bitrate == kHighBitrateBps) ? bitrate : kLowBitrateBps;
}

int AudioEncoderWrapper::init() {
    if (mType != TYPE_OPUS) {
        return 0;
    }
    // The pointer is cleared along with the old encoder, so that after a failed creation encode
    // refuses instead of using freed memory.
    if (mEncoder != nullptr) {
        opus_encoder_destroy(mEncoder);
        mEncoder = nullptr;
    }
    int error = OPUS_OK;
    OpusEncoder* encoder = opus_encoder_create(kSampleRateHz, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK || encoder == nullptr) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "opus_encoder_create failed: %s", opus_strerror(error));
        if (encoder != nullptr) {
            opus_encoder_destroy(encoder);
        }
        return -1;
    }
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(mBitrate));
    opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(kComplexity));
    opus_encoder_ctl(encoder, OPUS_SET_PACKET_LOSS_PERC(kPacketLossPercent));
    opus_encoder_ctl(encoder, OPUS_SET_LSB_DEPTH(kLsbDepthBits));
    mEncoder = encoder;
    // Bytes staged for the old encoder would otherwise become the start of the new stream.
    mStagedBytes = 0;
    return 0;
}

int AudioEncoderWrapper::maxOutputBytes(int bytes, bool isLast) const {
    const int64_t total = static_cast<int64_t>(mStagedBytes) + std::max(bytes, 0);
    // With 1440 bytes staged, 7680 new ones and isLast, 9120 / 2560 = 3 whole frames plus the
    // final one give 4 * 2050 = 8200. The product fits an int because a record is smaller than the
    // frame it comes from.
    const int64_t frames = total / kFrameBytes + (isLast ? 1 : 0);
    return static_cast<int>(frames * kMaxRecordBytes);
}

void AudioEncoderWrapper::loadFrame(const uint8_t* bytes, int count) {
    const int whole = count / 2;
    for (int i = 0; i < whole; ++i) {
        // Low byte first on every host: 0x34, 0x12 becomes 0x1234.
        mFrame[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    }
    int next = whole;
    if (count % 2 != 0) {
        // A trailing half sample keeps its low byte.
        mFrame[next++] = static_cast<int16_t>(bytes[count - 1]);
    }
    // mFrame is reused, so without this a short frame would end in samples of the previous one.
    std::fill(mFrame + next, mFrame + kFrameSamples, int16_t{0});
}

bool AudioEncoderWrapper::encodeFrame(uint8_t* out, int* written) {
    uint8_t* record = out + *written;
    const opus_int32 size =
        opus_encode(mEncoder, mFrame, kFrameSamples, record + kLengthBytes, kMaxPacketBytes);
    if (size < 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "opus_encode failed: %s", opus_strerror(size));
        return false;
    }
    // A packet of 300 bytes gets the prefix 1, 44. *written moves on only after success, so a
    // failed frame is not counted.
    record[0] = static_cast<uint8_t>((size >> 8) & 0xff);
    record[1] = static_cast<uint8_t>(size & 0xff);
    *written += kLengthBytes + size;
    return true;
}

int AudioEncoderWrapper::encode(const uint8_t* pcm, int bytes, bool isLast, uint8_t* out, int* outBytes) {
    if (mType != TYPE_OPUS || mEncoder == nullptr || bytes < 0) {
        return -1;
    }
    int left = pcm != nullptr ? bytes : 0;
    if (!isLast && mStagedBytes + static_cast<int64_t>(left) < kFrameBytes) {
        if (left > 0) {
            std::memcpy(mStaging + mStagedBytes, pcm, static_cast<size_t>(left));
            mStagedBytes += left;
        }
        *outBytes = 0;
        return 0;
    }

    int written = 0;
    const uint8_t* src = pcm;
    // Whatever this call brings is either encoded or staged again; after a failure nothing is kept.
    auto fail = [&]() {
        mStagedBytes = 0;
        *outBytes = written;
        return -1;
    };
    if (mStagedBytes > 0) {
        // With 2000 bytes staged and 2000 new, 560 complete the frame and 1440 are staged again
        // below.
        const int take = std::min(kFrameBytes - mStagedBytes, left);
        if (take > 0) {
            std::memcpy(mStaging + mStagedBytes, src, static_cast<size_t>(take));
            mStagedBytes += take;
            src += take;
            left -= take;
        }
        // The frame can still be short here only on a last call; then no input is left and the
        // flush below encodes it.
        if (mStagedBytes == kFrameBytes) {
            loadFrame(mStaging, kFrameBytes);
            mStagedBytes = 0;
            if (!encodeFrame(out, &written)) {
                return fail();
            }
        }
    }
    for (; left >= kFrameBytes; src += kFrameBytes, left -= kFrameBytes) {
        loadFrame(src, kFrameBytes);
        if (!encodeFrame(out, &written)) {
            return fail();
        }
    }
    // At most one partial frame is left: either in the staging area or at src, never both.
    if (left > 0) {
        std::memcpy(mStaging + mStagedBytes, src, static_cast<size_t>(left));
        mStagedBytes += left;
    }
    if (isLast) {
        loadFrame(mStaging, mStagedBytes);
        mStagedBytes = 0;
        if (!encodeFrame(out, &written)) {
            return fail();
        }
    }
    *outBytes = written;
    return 0;
}

}  // namespace yelm
