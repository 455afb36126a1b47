/*
 * Turns packs of log mel values into the frame numbers of speech starts and ends.
 * vadDecoderProcess sends a pack through cepstra, normalisation and deltas, then takes the
 * finished frames one by one: it pushes energy and pitch into the windows, lets vadDecodeFrame
 * advance the tokens, and has vadDetectEndpoint judge the new best state. The order matters,
 * because the endpoint rules read what the two earlier steps left in VadDecoder. tokens and
 * nextTokens form a double buffer: vadExpandState reads one and writes the other, and
 * vadDecodeFrame copies the survivors back. A successful vadDecoderInit must precede any pack.
 */
#include "yelm/audio/VadDecoder.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "yelm/audio/VadAlloc.h"
#include "yelm/audio/VadPack.h"

namespace yelm {
namespace {

constexpr int kCodeNoMemory = -1303;
constexpr int kCodeNoStates = -1304;
constexpr int kCodeDimension = -1309;
constexpr int kCodeLostTokens = -1311;
constexpr int32_t kMinTokensFrame = 16;  // too few survivors are an error only from this frame on
// Starting best score of a frame. Subtracting a beam or margin of 1000 leaves it unchanged, as
// float steps are far coarser at that size, so the first ordinary candidate passes.
constexpr float kLowest = -FLT_MAX;
constexpr float kStartPitchLowHz = 80.0f;
constexpr float kStartPitchHighHz = 350.0f;

inline bool tokenActive(const Token& t) {
    return !std::isnan(t.score);
}

inline void clearToken(Token* t) {
    t->speechAge = 0;
    t->silenceAge = 0;
    t->silenceRun = 0;
    t->score = std::numeric_limits<float>::quiet_NaN();
}

// Stores value by the window rule and returns the value that dropped out (0 while the window fills).
float pushWindow(float* window, int32_t length, int32_t frameIndex, float value) {
    if (length <= 0) {
        return 0.0f;
    }
    // With length 3, frames 0 to 2 fill slots 0 to 2; frame 3 drops slot 0, shifts the rest down
    // and lands in slot 2, so slot 0 keeps the oldest value.
    if (frameIndex < length) {
        window[frameIndex] = value;
        return 0.0f;
    }
    const float dropped = window[0];
    std::memmove(window, window + 1, sizeof(float) * static_cast<size_t>(length - 1));
    window[length - 1] = value;
    return dropped;
}

inline bool isSilence(const VadDecoder* d, int32_t s) {
    return vadModelIsSilenceState(&d->model, s);
}

inline float acousticScore(VadDecoder* d, const float* frame, int32_t s) {
    float a = gmmLogLikelihood(&d->model, frame, vadModelStatePdf(&d->model, s));
    if (isSilence(d, s)) {
        a += d->silenceBonus;
    }
    return a;
}

// The pointers are nulled after freeing, so vadDecoderFree may follow a failed init and
// vadDecoderReset can tell from tokens that nothing is set up.
void releaseBuffers(VadDecoder* d) {
    vadFree(d->tokens);
    vadFree(d->nextTokens);
    vadFree(d->energyWindow);
    vadFree(d->energyHistory);
    vadFree(d->pitchWindow);
    d->tokens = nullptr;
    d->nextTokens = nullptr;
    d->energyWindow = nullptr;
    d->energyHistory = nullptr;
    d->pitchWindow = nullptr;
    cmvnFree(&d->cmvn);
    deltaFeaturesFree(&d->deltaFeatures);
    vadModelFree(&d->model);
}

void finishToken(const VadDecoder* d, Token* t) {
    // A path forgets its speech entry after a long enough run of silence.
    if (t->speechAge != 0 && t->silenceRun >= d->maxSilenceRun) {
        // The next entry into speech then starts a new age at 1, so a later start is not dated
        // back to before the pause.
        t->speechAge = 0;
        t->silenceRun = 0;
    }
}

Token advance(const Token& t, float acoustic) {
    Token r = t;
    r.score = t.score + acoustic;
    if (r.speechAge != 0) {
        ++r.speechAge;
    }
    if (r.silenceAge != 0) {
        ++r.silenceAge;
    }
    return r;
}

}  // namespace

VadDecoder* vadDecoderCreate() {
    return vadAllocArray<VadDecoder>(1);
}

int vadDecoderInit(VadDecoder* d, const VadDecoderConfig* config) {
    int rc = vadModelLoad(&d->model, config->model, config->modelSize);
    if (rc != 0) {
        vadModelFree(&d->model);
        return rc;
    }
    // Checked before the statistics are copied, because globalStats has room for exactly 2 *
    // (kCepstrumCount + 1) values. Only the model exists so far, so only it is released.
    if (d->model.cmvnDim != kCepstrumCount) {
        vadModelFree(&d->model);
        return kCodeDimension;
    }
    float globalStats[2 * (kCepstrumCount + 1)];
    for (int32_t i = 0; i < 2 * (kCepstrumCount + 1); ++i) {
        globalStats[i] = vadModelGlobalStat(&d->model, i);
    }
    if (deltaFeaturesInit(&d->deltaFeatures) != 0 ||
        cmvnInit(&d->cmvn, globalStats, kCepstrumCount + 1) != 0) {
        releaseBuffers(d);
        return kCodeNoMemory;
    }

    d->shortWindow = kVadShortWindowFrames;
    d->trailingSilenceFrames = static_cast<int32_t>(config->trailingSilenceSeconds * 100.0f);
    d->endPadFrames = d->trailingSilenceFrames / 2;
    d->minSpeechFrames = static_cast<int32_t>(config->minSpeechSeconds * 100.0f);
    // energySum spans the 20 frames of shortWindow, so the setting counts per frame: 4.0 gives 80.
    // A negative setting selects 100.
    d->energySumThreshold = config->energyThreshold < 0.0f ? 100.0f : 20.0f * config->energyThreshold;
    d->silenceBonus = config->silenceBonus;

    const int32_t historyLength = d->trailingSilenceFrames > 0 ? d->trailingSilenceFrames : 0;
    d->energyWindow = vadAllocArray<float>(static_cast<size_t>(d->shortWindow));
    d->energyHistory = vadAllocArray<float>(static_cast<size_t>(historyLength));
    d->pitchWindow = vadAllocArray<float>(static_cast<size_t>(d->shortWindow + kVadPitchAheadFrames));

    // Five per cent of the states, rounded down but at least 1: 100 states give 5, 30 give 1.
    const int32_t fivePercent = static_cast<int32_t>(static_cast<double>(d->model.stateCount) * 0.05);
    d->minActive = fivePercent > 1 ? fivePercent : 1;
    d->beam = config->beam;
    d->acousticMargin = 1000.0f;

    if (d->model.stateCount < 1) {
        releaseBuffers(d);
        return kCodeNoStates;
    }
    d->tokens = vadAllocArray<Token>(static_cast<size_t>(d->model.stateCount));
    d->nextTokens = vadAllocArray<Token>(static_cast<size_t>(d->model.stateCount));
    if (!d->energyWindow || !d->energyHistory || !d->pitchWindow || !d->tokens || !d->nextTokens) {
        releaseBuffers(d);
        return kCodeNoMemory;
    }
    vadDecoderReset(d);
    return 0;
}

void vadDecoderFree(VadDecoder* d) {
    releaseBuffers(d);
}

void vadDecoderReset(VadDecoder* d) {
    if (!d->tokens) {
        return;  // not initialised: nothing to reset
    }
    deltaFeaturesReset(&d->deltaFeatures);
    cmvnReset(&d->cmvn);
    d->silenceCount = 0;
    d->preSpeechRun = 0;
    d->inSpeech = 0;
    d->frameIndex = 0;
    // The running sum must be zeroed together with energyWindow, because later frames only add the
    // new value and subtract the dropped one.
    d->energySum = 0.0f;
    const int32_t historyLength = d->trailingSilenceFrames > 0 ? d->trailingSilenceFrames : 0;
    std::memset(d->energyWindow, 0, sizeof(float) * static_cast<size_t>(d->shortWindow));
    std::memset(d->energyHistory, 0, sizeof(float) * static_cast<size_t>(historyLength));
    std::memset(d->pitchWindow, 0,
                sizeof(float) * static_cast<size_t>(d->shortWindow + kVadPitchAheadFrames));
    d->pitchAheadCount = 0;
    for (int32_t s = 0; s < d->model.stateCount; ++s) {
        clearToken(&d->tokens[s]);
        clearToken(&d->nextTokens[s]);
    }
    d->tokens[0].score = 0.0f;
    d->bestScore = 0.0f;
    d->bestState = 0;
    d->maxSilenceRun = d->trailingSilenceFrames - 1;
    d->startFrame = -1;
}

Token tokenSelfLoop(const VadDecoder* d, const Token& t, float acoustic, bool speech) {
    Token r = advance(t, acoustic);
    if (!speech) {
        ++r.silenceRun;
    }
    finishToken(d, &r);
    return r;
}

// type is 2 for a source in speech plus 1 for a target in speech: 0 stays in silence, 1 enters
// speech, 2 leaves it, 3 stays in speech. The rules test the old token t, while r already holds
// the advanced ages.
Token tokenTransition(const VadDecoder* d, const Token& t, float acoustic, int32_t type) {
    Token r = advance(t, acoustic);
    switch (type) {
        case 0:
            ++r.silenceRun;
            break;
        case 1:
            r.silenceAge = 0;
            r.silenceRun = 0;
            // A speech age that is still running survives a short pause, so the start is dated
            // from the first entry, not the latest.
            if (t.speechAge == 0) {
                r.speechAge = 1;
            }
            break;
        case 2:
            if (d->startFrame >= 1 && t.silenceAge == 0) {
                r.silenceAge = 1;
            }
            break;
        default:
            break;
    }
    finishToken(d, &r);
    return r;
}

void vadExpandState(VadDecoder* d, const float* frame, int32_t s) {
    Token& T = d->tokens[s];
    const bool speech = !isSilence(d, s);
    // State 0 gets no self-loop and no score of its own; with a at kLowest the margin test below
    // rejects no finite successor score.
    float a = kLowest;
    if (s > 0) {
        a = acousticScore(d, frame, s);
        const float c = T.score + a;
        if (c > d->bestScore - d->beam) {
            if (c > d->bestScore) {
                d->bestScore = c;
                d->bestState = s;
            }
            Token& next = d->nextTokens[s];
            if (!tokenActive(next) || c > next.score) {
                next = tokenSelfLoop(d, T, a, speech);
            }
        }
    }
    int32_t begin = 0;
    int32_t end = 0;
    vadModelSuccessorRange(&d->model, s, &begin, &end);
    for (int32_t i = begin; i < end; ++i) {
        const int32_t t = vadModelSuccessor(&d->model, i);
        const float at = acousticScore(d, frame, t);
        // Compares acoustic scores alone: with a at -50, a successor at -1060 is skipped, while
        // one at -1040 goes on to the beam test.
        if (a - d->acousticMargin > at) {
            continue;
        }
        const float c = T.score + at;
        if (d->bestScore - d->beam > c) {
            continue;
        }
        if (c > d->bestScore) {
            d->bestScore = c;
            d->bestState = t;
        }
        const int32_t type = (speech ? 2 : 0) + (isSilence(d, t) ? 0 : 1);
        Token& next = d->nextTokens[t];
        if (!tokenActive(next) || c > next.score) {
            next = tokenTransition(d, T, at, type);
        }
    }
    clearToken(&T);
}

int vadDecodeFrame(VadDecoder* d, const float* frame) {
    const int32_t previousBest = d->bestState;
    d->bestScore = kLowest;
    d->bestState = -1;
    gmmCacheInvalidate(&d->model);
    const int32_t states = d->model.stateCount;
    // Last frame's best token goes first, as it is likely to raise bestScore early, and the beam
    // then rejects weaker paths sooner.
    if (previousBest >= 0 && previousBest < states && tokenActive(d->tokens[previousBest])) {
        vadExpandState(d, frame, previousBest);
    }
    for (int32_t s = 0; s < states; ++s) {
        if (s != previousBest && tokenActive(d->tokens[s])) {
            vadExpandState(d, frame, s);
        }
    }
    int32_t survivors = 0;
    for (int32_t s = 0; s < states; ++s) {
        Token& next = d->nextTokens[s];
        // bestScore may have risen after a token was stored, so the beam is applied again with the
        // final value.
        if (tokenActive(next) && !(next.score < d->bestScore - d->beam)) {
            d->tokens[s] = next;
            // Scores are kept relative to the best, which becomes 0, so they do not drift without
            // bound over a long stream. With a best of -120, a token at -150 is stored as -30.
            d->tokens[s].score -= d->bestScore;
            ++survivors;
        }
        clearToken(&next);
    }
    // With no survivor there is no best state to go on from, whatever the frame number.
    if (survivors == 0 || (survivors < d->minActive && d->frameIndex >= kMinTokensFrame)) {
        return kCodeLostTokens;
    }
    return 0;
}

bool vadEnergySilence(const VadDecoder* d) {
    const int32_t n = d->trailingSilenceFrames;
    if (d->frameIndex < n || n < 12) {
        return false;
    }
    int32_t negative = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (d->energyHistory[i] < 0.0f) {
            ++negative;
        }
    }
    // With 60 frames, 55 negative sums give 0.917 and pass; 54 give 0.9, which does not exceed the
    // limit.
    return static_cast<float>(negative) / static_cast<float>(n) > 0.9f;
}

// Returns 1 only when a speech end is found. Call it after a vadDecodeFrame that returned 0, since
// bestState indexes tokens directly and is -1 when no path was extended.
int vadDetectEndpoint(VadDecoder* d, VadDecoderInput* in) {
    const int32_t b = d->bestState;
    const Token& B = d->tokens[b];
    const bool silence = isSilence(d, b);
    if (d->inSpeech == 0) {
        if (silence) {
            ++d->silenceCount;
            d->preSpeechRun = 0;
            return 0;
        }
        const int32_t slots = d->frameIndex < d->shortWindow ? d->frameIndex : d->shortWindow;
        double sum = 0.0;
        int32_t voiced = 0;
        for (int32_t i = 0; i < slots; ++i) {
            if (d->pitchWindow[i] != 0.0f) {
                sum += d->pitchWindow[i];
                ++voiced;
            }
        }
        // Unvoiced slots hold 0 and stay out of the mean. Five or fewer voiced slots give -1,
        // which lies below the pitch range and blocks a start.
        const double average = voiced > 5 ? sum / voiced : -1.0;
        ++d->preSpeechRun;
        if (d->preSpeechRun > d->shortWindow && d->energySum > d->energySumThreshold &&
            kStartPitchLowHz < average && average < kStartPitchHighHz) {
            d->inSpeech = 1;
            // speechAge is 1 on the entry frame, so the start is the frame before it: entry at 34,
            // age 7 at frame 40, start 33.
            d->startFrame = d->frameIndex - B.speechAge;
            in->startFrame = d->startFrame;
            in->endFrame = -1;
        }
        d->silenceCount = 0;
        return 0;
    }
    if (silence) {
        ++d->silenceCount;
        bool found = false;
        int32_t t = 0;
        // silenceAge is 1 on the first silence frame, so t is the path's last speech frame. At
        // frame 200 with age 50, t is 150; a start at 100 makes that 50 frames, above a minimum of
        // 20, and 30 frames of padding put the end at 180.
        if (d->silenceCount > d->trailingSilenceFrames) {
            t = d->frameIndex - B.silenceAge;
            found = t - d->startFrame > d->minSpeechFrames;
        } else if (vadEnergySilence(d)) {
            t = d->frameIndex - d->trailingSilenceFrames;
            found = t - d->startFrame > d->minSpeechFrames;
        }
        if (found) {
            in->endFrame = t + d->endPadFrames;
            d->inSpeech = 0;
            d->silenceCount = 0;
            return 1;
        }
        d->preSpeechRun = 0;
        return 0;
    }
    // Other speech states leave silenceCount standing, so a brief flicker into speech does not
    // restart the wait for the end.
    if (vadModelIsResetState(&d->model, b)) {
        d->silenceCount = 0;
    }
    return 0;
}

int vadDecoderProcess(VadDecoder* d, VadDecoderInput* in) {
    in->startFrame = d->startFrame;
    in->endFrame = -1;
    // An empty end pack goes on, because the delta stage may still hold frames to finish.
    if (in->frames < 1 && in->flag != PACK_END) {
        return 0;
    }
    DeltaFeatures* df = &d->deltaFeatures;
    int rc = computeCepstra(df, in->features, in->bins, in->frames);
    if (rc != 0) {
        return rc;
    }
    const int32_t frames = in->frames > 0 ? in->frames : 0;
    rc = cmvnProcessPack(&d->cmvn, df->cepstra, kCepstrumCount, frames, kCepstrumCount, in->flag);
    if (rc != 0) {
        return rc;
    }
    computeDeltas(df, df->cepstra, kCepstrumCount, frames, in->flag);

    // The pitch of finished frame k: first the held-back frames of the previous pack, then this pack's
    // frames.
    const int32_t ahead = d->pitchAheadCount;
    float* aheadSlots = d->pitchWindow + d->shortWindow;
    auto pitchAt = [&](int32_t k) {
        if (k < 0) {
            return 0.0f;
        }
        if (k < ahead) {
            return aheadSlots[k];
        }
        const int32_t j = k - ahead;
        if (!in->pitch || in->pitchCount < 1) {
            return 0.0f;
        }
        return j < in->pitchCount ? in->pitch[j] : in->pitch[in->pitchCount - 1];
    };
    // Collected in a separate array, since pitchAt still reads aheadSlots until the decoding loop
    // is done.
    float nextAhead[kVadPitchAheadFrames] = {};
    const int32_t held = df->cepstrumHistoryFrames;
    for (int32_t j = 0; j < held; ++j) {
        nextAhead[j] = pitchAt(ahead + frames - held + j);
    }

    rc = 0;
    if (df->outputFrames > 0 && df->outputDim != d->model.dim) {
        rc = kCodeDimension;
    }
    for (int32_t k = 0; rc == 0 && k < df->outputFrames; ++k) {
        const float* frame = df->output + k * df->outputDim;
        const float x = frame[0];
        const float dropped = pushWindow(d->energyWindow, d->shortWindow, d->frameIndex, x);
        d->energySum += x;
        d->energySum -= dropped;
        pushWindow(d->energyHistory, d->trailingSilenceFrames, d->frameIndex, d->energySum);
        pushWindow(d->pitchWindow, d->shortWindow, d->frameIndex, pitchAt(k));
        rc = vadDecodeFrame(d, frame);
        if (rc != 0) {
            break;
        }
        if (vadDetectEndpoint(d, in) == 1) {
            break;  // the pack's later frames are not decoded, and this frame's number is used again
        }
        ++d->frameIndex;
    }
    // Also reached after an early end or a decoding error, so the held pitch stays in step with
    // the frames the delta stage holds.
    std::memcpy(aheadSlots, nextAhead, sizeof nextAhead);
    d->pitchAheadCount = held;
    return rc;
}

}  // namespace yelm
