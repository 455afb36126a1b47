// Decoder and endpointing of the voice-activity detector.
//
// Per pack it turns the front end's log mel values into normalised 39-dimensional cepstral frames, scores
// them against the acoustic model with a beam-pruned token-passing search over the model's HMM, and runs the
// start and end state machine on the best state, the frame energy and the pitch. Frame numbers count decoded
// frames from 0 at the last reset. Every buffer is made by vadDecoderInit; a pack allocates nothing. One
// thread at a time; the model block is read-only and may be shared.
#pragma once

#include <cstdint>

#include "yelm/audio/DeltaFeatures.h"
#include "yelm/audio/SlidingCmvn.h"
#include "yelm/audio/VadDecoderConfig.h"
#include "yelm/audio/VadDecoderInput.h"
#include "yelm/audio/VadModel.h"

namespace yelm {

constexpr int32_t kVadShortWindowFrames = 20;
// Pitch of the frames the delta stage holds back; they follow the decoded frames in pitchWindow.
constexpr int32_t kVadPitchAheadFrames = kDeltaHistoryFrames;

struct Token {
    int32_t speechAge;   // 0, or frames since this path went from silence into speech
    int32_t silenceAge;  // 0, or frames since this path went from speech into silence after a start was found
    int32_t silenceRun;  // silence steps since the path last entered speech
    float score;         // NaN: empty slot
};

struct VadDecoder {
    DeltaFeatures deltaFeatures;
    SlidingCmvn cmvn;
    VadModel model;
    int32_t silenceCount;  // silence frames counted while in speech
    int32_t preSpeechRun;  // consecutive non-silence frames before a start
    int32_t frameIndex;    // number of the frame being decoded
    Token* tokens;         // [stateCount], current frame
    Token* nextTokens;     // [stateCount], frame being built
    float beam;
    float bestScore;
    int32_t bestState;
    int32_t minActive;
    float acousticMargin;
    int32_t trailingSilenceFrames;
    int32_t shortWindow;
    int32_t endPadFrames;
    int32_t minSpeechFrames;
    int32_t inSpeech;
    float* energyWindow;   // [shortWindow] last values of the normalised first cepstral coefficient
    float* energyHistory;  // [trailingSilenceFrames] last values of energySum
    float energySum;
    float energySumThreshold;
    int32_t maxSilenceRun;
    float silenceBonus;
    // [shortWindow + kVadPitchAheadFrames]: slots 0 .. shortWindow-1 hold the pitch of the latest decoded
    // frames in frame order; the following pitchAheadCount slots hold the pitch of the frames the delta stage
    // holds back, oldest first, which become the pitch of the first frames decoded from the next pack.
    float* pitchWindow;
    int32_t pitchAheadCount;
    int32_t startFrame;  // current speech start, -1 when none
};

// A decoder whose model part and search fields are zero; null when memory runs out.
VadDecoder* vadDecoderCreate();
// 0, or -1302, -201, -203 (model), -1309 (model statistics not of 13 coefficients), -1303 (allocation), -1304
// (no states). A failed init releases what it allocated.
int vadDecoderInit(VadDecoder* decoder, const VadDecoderConfig* config);
void vadDecoderReset(VadDecoder* decoder);
// One pack; writes in->startFrame and in->endFrame. 0, or -92, -90, -1309, -1311.
int vadDecoderProcess(VadDecoder* decoder, VadDecoderInput* in);
// Releases everything the decoder owns (not the model block, not the object).
void vadDecoderFree(VadDecoder* decoder);

// Steps of the above, open for tests.
int vadDecodeFrame(VadDecoder* decoder, const float* frame);
void vadExpandState(VadDecoder* decoder, const float* frame, int32_t state);
Token tokenSelfLoop(const VadDecoder* decoder, const Token& token, float acoustic, bool speech);
Token tokenTransition(const VadDecoder* decoder, const Token& token, float acoustic, int32_t type);
int vadDetectEndpoint(VadDecoder* decoder, VadDecoderInput* in);
bool vadEnergySilence(const VadDecoder* decoder);

}  // namespace yelm
