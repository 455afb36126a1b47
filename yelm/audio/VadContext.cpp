/*
 * Joins the front end, which turns PCM into feature frames, to the decoder, which looks for speech
 * in them. Init creates both parts or leaves none; start and end detection then share one path
 * that copies the pack, runs the front end, passes its arrays to the decoder by pointer and picks
 * the frame number the caller asked for. Failures and "nothing found" both come back as -1, so the
 * log is where they differ.
 */
#include "yelm/audio/VadContext.h"

#include <cstring>

#include "yelm/audio/VadAlloc.h"
#include "yelm/audio/VadBuiltinModel.h"
#include "yelm/base/Logger.h"

namespace yelm {
namespace {

constexpr const char* kTag = "vad";
constexpr int32_t kSampleRate = 16000;
constexpr int32_t kMaxPackSamples = kVadMaxPackBytes / 2;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "PCM bytes are copied as host samples");

// Each part is given back in two steps, first what it holds and then its record. After a failed
// specInit this also runs on a decoder that was created but not yet initialised.
void releaseParts(VadContext* ctx) {
    if (ctx->frontEnd) {
        specUninit(ctx->frontEnd);
        vadFree(ctx->frontEnd);
    }
    if (ctx->decoder) {
        vadDecoderFree(ctx->decoder);
        vadFree(ctx->decoder);
    }
    ctx->frontEnd = nullptr;
    ctx->decoder = nullptr;
}

enum class Detect { kStart, kEnd };

int detect(VadContext* ctx, const uint8_t* pcm, int bytes, int flag, Detect which) {
    if (!ctx || !ctx->frontEnd || !ctx->decoder) {
        return -1;
    }
    // The reset comes before the pack is checked, so a PACK_START that the front end then refuses
    // still clears the decoder. End detection does not reset here whatever its flag.
    if (which == Detect::kStart && flag == PACK_START) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "reseting vad process\n");
        vadDecoderReset(ctx->decoder);
    }
    const int frontEndLevel = which == Detect::kStart ? Logger::DEBUG_LEVEL : Logger::ERROR_LEVEL;
    const int32_t count = bytes / 2;  // an odd last byte is not used
    int rc;
    // The bound protects the fixed sample array below: 16001 bytes make 8000 samples and fit,
    // 16002 make 8001 and are refused before the copy.
    if (count < 0 || count > kMaxPackSamples || (count > 0 && !pcm)) {
        rc = kSpecPackTooLarge;
    } else {
        // The bytes may sit at any address; copy them into aligned samples.
        int16_t samples[kMaxPackSamples];
        if (count > 0) {
            std::memcpy(samples, pcm, sizeof(int16_t) * static_cast<size_t>(count));
        }
        rc = specProcess(ctx->frontEnd, samples, count, flag);
    }
    if (rc != 0) {
        Logger::log(frontEndLevel, kTag, "spec process err: %d\n", rc);
        return -1;
    }

    SpecFrontEnd* fe = ctx->frontEnd;
    VadDecoderInput in{};
    in.features = fe->logMel;
    in.bins = fe->binCount;
    in.frames = fe->frameCount;
    in.flag = flag;
    // Frame 0 is a valid answer, so -1 marks "not found" until the decoder writes a frame number.
    in.startFrame = -1;
    in.endFrame = -1;
    in.pitch = fe->pitch;
    in.pitchCount = fe->frameCount;
    rc = vadDecoderProcess(ctx->decoder, &in);
    if (rc != 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "vad process err: %d\n", rc);
        // Both parts are reset together, so they do not continue from different positions; the
        // caller has to open a new stream with PACK_START.
        vadDecoderReset(ctx->decoder);
        specReset(fe);
        return -1;
    }
    // An end frame that the decoder reports during start detection is not passed on, and the
    // reverse holds for end detection.
    if (which == Detect::kStart) {
        if (in.startFrame >= 0) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "Voice starts at packet %d!\n", in.startFrame);
            return in.startFrame;
        }
        return -1;
    }
    if (in.endFrame >= 0) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "Voice end  at packet %d!\n", in.endFrame);
        return in.endFrame;
    }
    return -1;
}

}  // namespace

int vadInitWithModel(VadContext* ctx, int trailingSilenceMs, int minSpeechMs, float energyThreshold,
                     const uint8_t* model, int32_t modelBytes) {
    // Cleared first so that the early return below leaves null pointers. A context that still owns
    // parts must go through vadUninit before it gets here.
    ctx->frontEnd = nullptr;
    ctx->decoder = nullptr;
    SpecFrontEnd* frontEnd = vadAllocArray<SpecFrontEnd>(1);
    VadDecoder* decoder = vadDecoderCreate();
    // Both allocations are tried before either is checked; vadFree accepts null, so one branch
    // covers either or both failing. This path logs nothing.
    if (!frontEnd || !decoder) {
        vadFree(frontEnd);
        vadFree(decoder);
        return -1;
    }
    ctx->frontEnd = frontEnd;
    ctx->decoder = decoder;
    Logger::log(Logger::DEBUG_LEVEL, kTag, "sample rate is %d\n", kSampleRate);

    SpecConfig frontEndConfig{};
    frontEndConfig.sampleRate = kSampleRate;
    frontEndConfig.maxPackBytes = kVadMaxPackBytes;
    frontEndConfig.pitchEnabled = 1;
    if (specInit(ctx->frontEnd, &frontEndConfig) != 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "spec init failed\n");
        releaseParts(ctx);
        return -1;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "spec process is successful\n");

    VadDecoderConfig config{};
    config.model = model;
    config.modelSize = modelBytes;
    config.beam = 1000.0f;
    // The decoder takes seconds: 200 ms becomes 0.2.
    config.minSpeechSeconds = static_cast<float>(minSpeechMs) / 1000.0f;
    config.trailingSilenceSeconds = static_cast<float>(trailingSilenceMs) / 1000.0f;
    config.energyThreshold = energyThreshold;
    config.silenceBonus = 0.0f;
    if (vadDecoderInit(ctx->decoder, &config) != 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "failed to init vad!\n");
        releaseParts(ctx);
        return -1;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "init vad successful!\n");
    return 0;
}

int vadInit(VadContext* ctx, int trailingSilenceMs, int minSpeechMs, float energyThreshold) {
    return vadInitWithModel(ctx, trailingSilenceMs, minSpeechMs, energyThreshold, kVadBuiltinModel,
                            kVadModelBytes);
}

int vadStartDetect(VadContext* ctx, const uint8_t* pcm, int bytes, int flag) {
    return detect(ctx, pcm, bytes, flag, Detect::kStart);
}

int vadEndDetect(VadContext* ctx, const uint8_t* pcm, int bytes, int flag) {
    return detect(ctx, pcm, bytes, flag, Detect::kEnd);
}

void vadUninit(VadContext* ctx) {
    // The null checks let a context whose init failed, or that was already released, pass through
    // with just the log line.
    if (ctx->frontEnd) {
        specUninit(ctx->frontEnd);
    }
    if (ctx->decoder) {
        vadDecoderFree(ctx->decoder);
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "uninit vad successful!\n");
    vadFree(ctx->decoder);
    vadFree(ctx->frontEnd);
    // Cleared so that a stray detect call on a released context fails instead of reading freed memory.
    ctx->decoder = nullptr;
    ctx->frontEnd = nullptr;
}

}  // namespace yelm
