#include "yelm/net/InitEventBuilder.h"

#include <vector>

#include "yelm/net/CodecUtils.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Settings/SettingsPayloads.h"

namespace yelm {
namespace {

using Settings::AsrConfig;
using Settings::AsrTuningParams;
using Settings::AudioFormat;
using Settings::GlobalConfig;
using Settings::LocaleConfig;
using Settings::PreAsrConfig;
using Settings::PushConfig;
using Settings::SDKConfig;
using Settings::TtsConfig;
using Settings::TtsTuningParams;
using Settings::UMengPushConfig;

constexpr char kCodecPcm[] = "PCM";
constexpr char kCodecOpus[] = "OPUS";
constexpr char kCodecPcmSoundAi[] = "PCM_SOUNDAI";
constexpr char kTtsAudioTypeStream[] = "stream";
// The recogniser's rate is fixed, whatever "asr.bitrate" says.
constexpr int32_t kAsrRateHz = 16000;
constexpr int32_t kSdkLanguageCpp = 1;
constexpr int32_t kTtsAudioTypeStreamValue = 1;
constexpr int32_t kTtsAudioTypeUrlValue = 2;

template <class T>
bool readInt(const YelmConfig& config, const char* key, Optional<T>& out) {
    int value = 0;
    if (!config.getInt(key, value)) {
        return false;
    }
    out.emplace(static_cast<T>(value));
    return true;
}

bool readString(const YelmConfig& config, const char* key, Optional<std::string>& out) {
    std::string value;
    if (!config.getString(key, value)) {
        return false;
    }
    out.emplace(std::move(value));
    return true;
}

bool readBool(const YelmConfig& config, const char* key, Optional<bool>& out) {
    bool value = false;
    if (!config.getBool(key, value)) {
        return false;
    }
    out.emplace(std::move(value));
    return true;
}

std::shared_ptr<SDKConfig> buildSdk(int32_t versionCode) {
    auto sdk = std::make_shared<SDKConfig>();
    sdk->version = versionCode;
    sdk->lang = static_cast<Settings::SDKLanguage>(kSdkLanguageCpp);
    return sdk;
}

std::shared_ptr<AsrConfig> buildAsr(const YelmConfig& config, std::shared_ptr<PreAsrConfig>& preAsr) {
    using Asr = YelmConfig::Asr;
    auto asr = std::make_shared<AsrConfig>();

    auto format = std::make_shared<AudioFormat>();
    format->setCodec(kCodecPcm);
    std::string codec = kCodecPcm;
    bool anyFormat = false;
    if (config.getString(Asr::Format::CODEC, codec)) {
        format->setCodec(codec);
        anyFormat = true;
    }
    if (codec == kCodecOpus) {
        readInt(config, Asr::Opus::FRAME_SIZE, format->opus_frame_size);
    }
    anyFormat |= readInt(config, Asr::BITS, format->bits);
    int bitrate = 0;
    if (config.getInt(Asr::BITRATE, bitrate)) {
        format->rate.emplace(int32_t{kAsrRateHz});
        anyFormat = true;
    }
    anyFormat |= readInt(config, Asr::CHANNEL, format->channel);
    if (anyFormat) {
        asr->format.emplace(std::move(format));
    }

    if (codec == kCodecPcmSoundAi) {
        // Without "asr.track" the block goes out empty: the cloud then keeps its own track choice.
        preAsr = std::make_shared<PreAsrConfig>();
        readInt(config, Asr::TRACK, preAsr->track);
    }

    auto tuning = std::make_shared<AsrTuningParams>();
    bool anyTuning = readString(config, Asr::VENDOR, tuning->vendor);
    anyTuning |= readInt(config, Asr::MAX_AUDIO_SECONDS, tuning->max_audio_seconds);
    anyTuning |= readBool(config, Asr::ENABLE_TIMEOUT, tuning->enable_timeout);
    if (anyTuning) {
        asr->tuning_params.emplace(std::move(tuning));
    }

    int vadType = 0;
    if (config.getInt(Asr::VAD_TYPE, vadType)) {
        asr->vad.emplace(vadType == 0);  // 0: the cloud detects the end of speech
    }
    readString(config, Asr::LANG, asr->lang);
    readBool(config, Asr::ENABLE_PARTIAL_RESULT, asr->partial_result);
    return asr;
}

std::shared_ptr<TtsConfig> buildTts(const YelmConfig& config) {
    using Tts = YelmConfig::Tts;
    auto tts = std::make_shared<TtsConfig>();
    readString(config, Tts::CODEC, tts->codec);
    readString(config, Tts::LANG, tts->lang);
    readInt(config, Tts::VOLUME, tts->volume);
    std::string audioType;
    if (config.getString(Tts::AUDIO_TYPE, audioType)) {
        tts->audio_type.emplace(static_cast<Settings::TtsAudioType>(
            audioType == kTtsAudioTypeStream ? kTtsAudioTypeStreamValue : kTtsAudioTypeUrlValue));
    }
    readString(config, Tts::AUDIO_VENDOR, tts->vendor);
    readString(config, Tts::AUDIO_SPEAKER, tts->speaker);

    auto tuning = std::make_shared<TtsTuningParams>();
    bool anyTuning = readString(config, Tts::VENDOR, tuning->vendor);
    anyTuning |= readInt(config, Tts::SPEED, tuning->speed);
    anyTuning |= readInt(config, Tts::TONE, tuning->tone);
    anyTuning |= readInt(config, Tts::RATE, tuning->rate);
    if (anyTuning) {
        tts->tuning_params.emplace(std::move(tuning));
    }
    return tts;
}

std::shared_ptr<PushConfig> buildPush(const YelmConfig& config) {
    std::string deviceToken;
    if (!config.getString(YelmConfig::Push::UMENG_PUSH_DEVICE_TOKEN, deviceToken)) {
        return nullptr;
    }
    auto umeng = std::make_shared<UMengPushConfig>();
    umeng->device_token = std::move(deviceToken);
    auto push = std::make_shared<PushConfig>();
    push->umeng.emplace(std::move(umeng));
    return push;
}

std::shared_ptr<LocaleConfig> buildLocale(const YelmConfig& config) {
    using Locale = YelmConfig::Locale;
    auto locale = std::make_shared<LocaleConfig>();
    bool any = config.getString(Locale::LOCATION, locale->location);
    any |= config.getStringArray(Locale::LANGS, locale->langs);
    any |= readInt(config, Locale::REGION, locale->region);
    return any ? locale : nullptr;
}

}  // namespace

std::shared_ptr<Event> InitEventBuilder::buildGlobalConfig(const YelmConfig& config,
                                                           std::shared_ptr<Settings::ClientInfo> clientInfo,
                                                           int32_t versionCode, const std::string& id) {
    auto payload = std::make_shared<GlobalConfig>();
    payload->sdk.emplace(buildSdk(versionCode));
    std::shared_ptr<PreAsrConfig> preAsr;
    payload->asr.emplace(buildAsr(config, preAsr));
    if (preAsr) {
        payload->pre_asr.emplace(std::move(preAsr));
    }
    payload->tts.emplace(buildTts(config));
    if (auto push = buildPush(config)) {
        payload->push.emplace(std::move(push));
    }
    if (auto locale = buildLocale(config)) {
        payload->locale.emplace(std::move(locale));
    }
    payload->client_info.emplace(std::move(clientInfo));
    std::shared_ptr<Event> event;
    buildEvent(payload, id, event);
    return event;
}

std::shared_ptr<Event> InitEventBuilder::buildChallengeAck(const std::string& challenge,
                                                           const std::string& id) {
    auto payload = std::make_shared<Settings::ConnectionChallengeAck>();
    CodecUtils::md5Hex(reinterpret_cast<const uint8_t*>(challenge.data()), static_cast<int>(challenge.size()),
                       payload->challenge_md5);
    std::shared_ptr<Event> event;
    buildEvent(payload, id, event);
    return event;
}

}  // namespace yelm
