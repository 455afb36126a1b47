/*
 * Picks a codec from the configuration and passes PCM chunks to a wrapper, with one new output
 * vector per call. init must run before encode, since it sets mCodec and builds the wrapper that
 * encode takes its buffer size from. The wrapper holds partial frames between calls, so the chunks
 * of one stream must arrive in order.
 */
#include "yelm/audio/AudioEncoder.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "yelm/base/Logger.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "AudioEncoder";

}  // namespace

AudioEncoder::AudioEncoder(std::shared_ptr<YelmConfig> config) : mConfig(std::move(config)) {}

bool AudioEncoder::init() {
    // A missing store reads like one without the keys.
    if (mConfig) {
        mConfig->getString(YelmConfig::Asr::Format::CODEC, mCodec);
    }
    if (mCodec == CODEC_PCM || mCodec == CODEC_PCM_SOUNDAI) {
        Logger::log(Logger::INFO_LEVEL, kTag, "no need encoder!");
        return false;
    }
    // Type and bit rate go in before the wrapper's init, which reads both. A codec name that
    // matches neither branch keeps the wrapper's defaults: Opus at 32000 bit/s.
    mWrapper = std::make_shared<AudioEncoderWrapper>();
    if (mCodec == CODEC_BV32_FLOAT) {
        mWrapper->setType(AudioEncoderWrapper::TYPE_BV32_FLOAT);
    } else if (mCodec == CODEC_OPUS) {
        mWrapper->setType(AudioEncoderWrapper::TYPE_OPUS);
        int bitrate = AudioEncoderWrapper::kLowBitrateBps;
        if (mConfig) {
            mConfig->getInt(YelmConfig::Asr::Opus::BITRATE, bitrate);
        }
        // A configured 16000 becomes 64000 here; the wrapper's own setBitrate would make it 32000.
        mWrapper->setBitrate(bitrate == AudioEncoderWrapper::kLowBitrateBps
                                 ? AudioEncoderWrapper::kLowBitrateBps
                                 : AudioEncoderWrapper::kHighBitrateBps);
    }
    // A wrapper without an encoder refuses every encode, so its result needs no check here.
    mWrapper->init();
    return true;
}

int AudioEncoder::encode(const std::shared_ptr<std::vector<uint8_t>>& pcm, bool isLast) {
    mOutput = std::make_shared<std::vector<uint8_t>>();
    if (pcm && pcm->size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return -1;
    }
    const uint8_t* bytes = pcm && !pcm->empty() ? pcm->data() : nullptr;
    const int n = bytes != nullptr ? static_cast<int>(pcm->size()) : 0;
    if (mCodec == CODEC_BV32_FLOAT) {
        // Rounds up to whole blocks: 321 bytes give (320 / 160 + 1) * 20 = 60.
        mOutput->resize(
            n > 0 ? static_cast<size_t>(((n - 1) / kBv32InputBlockBytes + 1) * kBv32OutputBlockBytes) : 0);
    } else if (mWrapper) {
        // The wrapper writes without knowing the buffer's size, so the worst case is reserved
        // first: 5120 bytes with nothing staged need 2 * 2050 = 4100.
        mOutput->resize(static_cast<size_t>(std::max(kOutputBytes, mWrapper->maxOutputBytes(n, isLast))));
    }
    if (!mWrapper) {
        return -1;
    }
    int produced = 0;
    const int result = mWrapper->encode(bytes, n, isLast, mOutput->data(), &produced);
    if (result == -1) {
        return -1;
    }
    mOutput->resize(static_cast<size_t>(produced));
    return result;
}

}  // namespace yelm
