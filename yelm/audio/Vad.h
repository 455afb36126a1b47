// Engine-side face of the local voice-activity detector.
//
// Takes the microphone audio of one recognition (16 kHz mono 16-bit little-endian PCM) in chunks of any size,
// gathers it into windows of 8001 to 16000 bytes and runs one detection step per window: first looking for
// the start of speech, then for its end. isSpeak answers true exactly once per recognition, for the chunk
// whose window contained the end of speech. Not thread-safe: the event manager calls every operation from its
// queue thread.
#pragma once

#include <cstdint>
#include <memory>

#include "yelm/audio/VadContext.h"

namespace yelm {

class Vad {
  public:
    // A window holds at most this many bytes; a step runs once it holds more than kVadStepBytes.
    static constexpr int32_t kVadWindowBytes = 16000;
    static constexpr int32_t kVadStepBytes = 8000;

    Vad();
    // Uses another model block, which must outlive the object (tests and benchmarks).
    Vad(const uint8_t* modelBlock, int32_t modelBytes);
    ~Vad();
    Vad(const Vad&) = delete;
    Vad& operator=(const Vad&) = delete;

    // Starts a recognition, discarding any earlier detector. False when the detector could not be made; no
    // detection step then runs until the next init.
    bool init(int trailingSilenceMs, int minSpeechMs, float energyThreshold);
    // Feeds one chunk; true when this chunk completed the end of speech.
    bool isSpeak(const uint8_t* pcm, int bytes);
    // Ends the recognition and frees the detector and the buffer.
    void release();

  private:
    friend struct VadTestPeer;

    void releaseDetector();

    std::unique_ptr<VadContext> mVadContext;  // null before init, after release and after a failed init
    bool mVadEnd = false;                     // the end of speech has been found in this recognition
    bool mVadStart = false;                   // the start has been found and its end not yet
    bool mSpeechPending = false;              // speech is in progress; its end has not been reported
    int32_t mPackCount = 0;                   // detection steps run since init
    std::unique_ptr<uint8_t[]> mVadBuffer;    // [kVadWindowBytes], the audio gathered for the next step
    int32_t mBufferLength = 0;
    const uint8_t* mModelBlock;
    int32_t mModelBytes;
};

}  // namespace yelm
