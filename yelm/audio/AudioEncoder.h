// Compresses the speech audio the engine uploads, when the configuration asks for it.
//
// init reads "asr.format.codec" (and, for Opus, "asr.opus.bitrate") and answers false when the audio goes up
// raw. Each encode then turns one chunk of 16 kHz mono 16-bit PCM into one fresh output block: the records of
// every whole 80 ms frame so far, each a 2-byte big-endian length and one Opus packet. A call with isLast
// also encodes the remainder as a final frame.
//
// The configuration store is shared with the engine that makes the encoder. Not thread-safe: the event
// manager calls every operation from its queue thread; an output handed out by getOutput stays valid for
// its holders after later calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/audio/AudioEncoderWrapper.h"
#include "yelm/base/YelmConfig.h"

namespace yelm {

class AudioEncoder {
  public:
    // Output bytes prepared per Opus call; enlarged when the call's records could need more.
    static constexpr int32_t kOutputBytes = 4096;
    // BV32_FLOAT output size: 20 bytes per started block of 160 input bytes.
    static constexpr int32_t kBv32InputBlockBytes = 160;
    static constexpr int32_t kBv32OutputBlockBytes = 20;

    explicit AudioEncoder(std::shared_ptr<YelmConfig> config);

    // Chooses the codec; false when the audio needs no encoder ("PCM", "PCM_SOUNDAI"). A second call
    // replaces the codec.
    bool init();
    // Encodes one chunk (null or empty: none) into a fresh output; 0, or -1 on failure (also when init
    // chose no encoder, or chose BV32_FLOAT, for which no encoder exists).
    int encode(const std::shared_ptr<std::vector<uint8_t>>& pcm, bool isLast);
    // The output of the last encode; empty before the first.
    std::shared_ptr<std::vector<uint8_t>>& getOutput() { return mOutput; }

  private:
    friend struct AudioEncoderTestPeer;

    const std::shared_ptr<YelmConfig> mConfig;
    std::string mCodec;
    std::shared_ptr<AudioEncoderWrapper> mWrapper;
    std::shared_ptr<std::vector<uint8_t>> mOutput;
};

}  // namespace yelm
