// The nested value types of the Settings namespace: the device's identity (ClientInfo) and the configuration
// blocks of the init event. Speech recognition, synthesis and the General namespace nest them too, so they
// stand apart from the registered classes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Settings/SettingsEnums.h"
#include "yelm/spec/Settings/SettingsNamespace.h"
#include "yelm/spec/SpeechSynthesizer/TTSEmotion.h"

namespace yelm::Settings {

struct WakeUpWithVoiceSetting : BoundPayload<WakeUpWithVoiceSetting> {
    static constexpr char LOG_TAG[] = "Settings";
    bool voice = false;
    bool voiceprint = false;

    template <class V>
    void fields(V& v) {
        v.field("voice", voice);
        v.field("voiceprint", voiceprint);
    }
};

// The device's identity and state. Every field is optional: {} reads, and a new object writes {}.
struct ClientInfo : BoundPayload<ClientInfo> {
    static constexpr char LOG_TAG[] = "Settings";
    Optional<std::string> device_id;  // the device id throughout the engine
    Optional<double> longitude;
    Optional<double> latitude;
    Optional<std::string> time_zone;
    Optional<bool> continuous_dialog;
    Optional<std::string> android_id;
    Optional<Network::NetworkType> network;
    Optional<std::string> engine_id;
    Optional<std::string> mode;
    Optional<std::string> udid;
    Optional<std::string> oaid;
    Optional<std::string> vaid;
    Optional<std::string> aaid;
    Optional<std::string> vid;
    Optional<std::string> pid;
    Optional<std::string> zubo_did;
    Optional<int64_t> timestamp;
    Optional<std::string> bind_id;
    Optional<int64_t> capabilities_version;
    Optional<std::shared_ptr<WakeUpWithVoiceSetting>> wake_up_with_voice_setting;
    Optional<bool> gps_opened;
    Optional<std::string> sn;
    Optional<std::string> custom_did;
    Optional<bool> restrict_imei;
    Optional<std::string> model_id;

    template <class V>
    void fields(V& v) {
        v.field("device_id", device_id);
        v.field("longitude", longitude);
        v.field("latitude", latitude);
        v.field("time_zone", time_zone);
        v.field("continuous_dialog", continuous_dialog);
        v.field("android_id", android_id);
        v.field("network", network);
        v.field("engine_id", engine_id);
        v.field("mode", mode);
        v.field("udid", udid);
        v.field("oaid", oaid);
        v.field("vaid", vaid);
        v.field("aaid", aaid);
        v.field("vid", vid);
        v.field("pid", pid);
        v.field("zubo_did", zubo_did);
        v.field("timestamp", timestamp);
        v.field("bind_id", bind_id);
        v.field("capabilities_version", capabilities_version);
        v.field("wake_up_with_voice_setting", wake_up_with_voice_setting);
        v.field("gps_opened", gps_opened);
        v.field("sn", sn);
        v.field("custom_did", custom_did);
        v.field("restrict_imei", restrict_imei);
        v.field("model_id", model_id);
    }
};

// The format of uploaded audio.
struct AudioFormat : BoundPayload<AudioFormat> {
    static constexpr char LOG_TAG[] = "Settings";
    Optional<std::string> codec;
    Optional<int32_t> bits;
    Optional<int32_t> rate;
    Optional<int32_t> channel;
    Optional<int32_t> opus_frame_size;

    // The engine names the recognition codec here; the field is set afterwards.
    AudioFormat& setCodec(const std::string& text) {
        codec.emplace(std::string(text));
        return *this;
    }

    template <class V>
    void fields(V& v) {
        v.field("codec", codec);
        v.field("bits", bits);
        v.field("rate", rate);
        v.field("channel", channel);
        v.field("opus_frame_size", opus_frame_size);
    }
};

struct AsrTuningParams : BoundPayload<AsrTuningParams> {
    static constexpr char LOG_TAG[] = "Settings";
    Optional<std::string> vendor;
    Optional<int32_t> max_audio_seconds;
    Optional<bool> enable_timeout;

    template <class V>
    void fields(V& v) {
        v.field("vendor", vendor);
        v.field("max_audio_seconds", max_audio_seconds);
        v.field("enable_timeout", enable_timeout);
    }
};

// Speech-recognition settings.
struct AsrConfig : BoundPayload<AsrConfig> {
    static constexpr char LOG_TAG[] = "Settings";
    Optional<bool> vad;
    Optional<std::string> lang;
    Optional<bool> partial_result;
    Optional<std::shared_ptr<AudioFormat>> format;
    Optional<std::shared_ptr<AsrTuningParams>> tuning_params;
    Optional<bool> smart_volume;

    template <class V>
    void fields(V& v) {
        v.field("vad", vad);
        v.field("lang", lang);
        v.field("partial_result", partial_result);
        v.field("format", format);
        v.field("tuning_params", tuning_params);
        v.field("smart_volume", smart_volume);
    }
};

struct TtsTuningParams : BoundPayload<TtsTuningParams> {
    static constexpr char LOG_TAG[] = "Settings";
    Optional<std::string> vendor;
    Optional<int32_t> speed;
    Optional<int32_t> tone;
    Optional<int32_t> rate;

    template <class V>
    void fields(V& v) {
        v.field("vendor", vendor);
        v.field("speed", speed);
        v.field("tone", tone);
        v.field("rate", rate);
    }
};

// Speech-synthesis settings.
struct TtsConfig : BoundPayload<TtsConfig> {
    static constexpr char LOG_TAG[] = "Settings";
    Optional<std::string> codec;
    Optional<std::string> lang;
    Optional<int32_t> volume;
    Optional<TtsAudioType> audio_type;
    Optional<std::shared_ptr<TtsTuningParams>> tuning_params;
    Optional<std::string> vendor;
    Optional<std::string> speaker;
    Optional<std::shared_ptr<SpeechSynthesizer::TTSEmotion>> emotion;

    template <class V>
    void fields(V& v) {
        v.field("codec", codec);
        v.field("lang", lang);
        v.field("volume", volume);
        v.field("audio_type", audio_type);
        v.field("tuning_params", tuning_params);
        v.field("vendor", vendor);
        v.field("speaker", speaker);
        v.field("emotion", emotion);
    }
};

struct PreAsrConfig : BoundPayload<PreAsrConfig> {
    static constexpr char LOG_TAG[] = "Settings";
    Optional<int32_t> track;

    template <class V>
    void fields(V& v) {
        v.field("track", track);
    }
};

// Registration with the maker's own push service.
struct QOPushConfig : BoundPayload<QOPushConfig> {
    static constexpr char LOG_TAG[] = "Settings";
    std::string reg_id;

    template <class V>
    void fields(V& v) {
        v.field("reg_id", reg_id);
    }
};

struct UMengPushConfig : BoundPayload<UMengPushConfig> {
    static constexpr char LOG_TAG[] = "Settings";
    std::string device_token;

    template <class V>
    void fields(V& v) {
        v.field("device_token", device_token);
    }
};

struct PushConfig : BoundPayload<PushConfig> {
    static constexpr char LOG_TAG[] = "Settings";
    Optional<std::shared_ptr<QOPushConfig>> qo;
    Optional<std::shared_ptr<UMengPushConfig>> umeng;

    template <class V>
    void fields(V& v) {
        v.field("qo", qo);
        v.field("umeng", umeng);
    }
};

// The client library's version code and language; a new object writes {"lang":"JAVA","version":0}.
struct SDKConfig : BoundPayload<SDKConfig> {
    static constexpr char LOG_TAG[] = "Settings";
    int32_t version = 0;
    SDKLanguage lang{};

    template <class V>
    void fields(V& v) {
        v.field("version", version);
        v.field("lang", lang);
    }
};

struct LocaleConfig : BoundPayload<LocaleConfig> {
    static constexpr char LOG_TAG[] = "Settings";
    std::vector<std::string> langs;
    std::string location;
    Optional<Common::Region> region;

    template <class V>
    void fields(V& v) {
        v.field("langs", langs);
        v.field("location", location);
        v.field("region", region);
    }
};

}  // namespace yelm::Settings
