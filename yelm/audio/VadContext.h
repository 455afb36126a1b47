// Function interface of the local voice-activity detector.
//
// The detector is fed 16 kHz mono 16-bit little-endian PCM in packs of at most 16000 bytes. vadStartDetect
// looks for the frame where speech starts, vadEndDetect for the frame where it ends; both answer with a frame
// number (10 ms frames counted from 0 at the last PACK_START given to vadStartDetect) or -1. Every failure is
// -1 here; its cause goes to the engine log under the tag "vad". No locks, no threads: a context is used by
// one thread at a time, and contexts share nothing but the read-only model block.
#pragma once

#include <cstdint>

#include "yelm/audio/SpecFrontEnd.h"
#include "yelm/audio/VadDecoder.h"
#include "yelm/audio/VadPack.h"

namespace yelm {

// The largest pack the detector takes, in bytes.
constexpr int32_t kVadMaxPackBytes = 16000;

// The caller allocates the context; vadInit creates both parts and vadUninit releases them.
struct VadContext {
    SpecFrontEnd* frontEnd;
    VadDecoder* decoder;
};

// Creates and configures the front end and the decoder with the built-in model: 0, or -1. A failed init
// releases everything it made and leaves both pointers null.
int vadInit(VadContext* ctx, int trailingSilenceMs, int minSpeechMs, float energyThreshold);
// The same with another model block, which must outlive the context (tests).
int vadInitWithModel(VadContext* ctx, int trailingSilenceMs, int minSpeechMs, float energyThreshold,
                     const uint8_t* model, int32_t modelBytes);

// Feed one pack; the start frame of the speech the decoder holds, else -1. PACK_START also resets the
// decoder.
int vadStartDetect(VadContext* ctx, const uint8_t* pcm, int bytes, int flag);
// Feed one pack; the end frame of a speech end this pack completed, else -1.
int vadEndDetect(VadContext* ctx, const uint8_t* pcm, int bytes, int flag);

// Releases both parts and clears the pointers; the context may only be given to vadInit again.
void vadUninit(VadContext* ctx);

}  // namespace yelm
