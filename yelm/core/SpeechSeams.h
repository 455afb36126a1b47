// What the event manager uses of the speech front end: the local voice-activity detector and the upload
// encoder. Both are used only on the event manager's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace yelm {

// The local end-of-speech detector of one recognition at a time.
class IVad {
  public:
    virtual ~IVad() = default;
    // Starts a recognition (the event manager passes 600, 200, 4.0).
    virtual bool init(int trailingSilenceMs, int minSpeechMs, float energyThreshold) = 0;
    // Feeds one chunk of uploaded audio; true when the user's speech has just ended.
    virtual bool isSpeak(const uint8_t* data, int length) = 0;
    virtual void release() = 0;
};

// The encoder of uploaded audio (Opus).
class IAudioEncoder {
  public:
    virtual ~IAudioEncoder() = default;
    // Reads the codec settings and prepares the encoder; 0 on success.
    virtual int init() = 0;
    // Encodes one chunk (or, with `last` and an empty chunk, flushes) into the output buffer, replacing what
    // it held.
    virtual int encode(const std::shared_ptr<std::vector<uint8_t>>& data, bool last) = 0;
    // The packets of the last `encode`, sent as one binary frame.
    virtual std::shared_ptr<std::vector<uint8_t>> getOutput() = 0;
};

}  // namespace yelm
