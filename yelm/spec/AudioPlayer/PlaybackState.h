// The audio player's playback state and the value types it embeds. General.DeviceStateReport embeds the state
// too, so it stands apart from the play orders and their heavier value types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/AudioPlayer/AudioPlayerEnums.h"
#include "yelm/spec/AudioPlayer/AudioPlayerNamespace.h"
#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::AudioPlayer {

// Where an audio item comes from.
struct ContentProvider : BoundPayload<ContentProvider> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    std::string name;
    std::string id;
    Optional<std::string> label;
    Optional<std::string> label_id;
    Optional<std::string> album_id;
    Optional<int32_t> episode_index;
    Optional<std::string> chinese_name;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("id", id);
        v.field("label", label);
        v.field("label_id", label_id);
        v.field("album_id", album_id);
        v.field("episode_index", episode_index);
        v.field("chinese_name", chinese_name);
    }
};

// The item a playback state reports.
struct PlaybackAudioMeta : BoundPayload<PlaybackAudioMeta> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    Optional<std::string> audio_id;
    Optional<int64_t> favorites_id;
    Optional<std::shared_ptr<ContentProvider>> cp;
    Optional<Common::AudioType> audio_type;
    Optional<bool> is_alarm;

    template <class V>
    void fields(V& v) {
        v.field("audio_id", audio_id);
        v.field("favorites_id", favorites_id);
        v.field("cp", cp);
        v.field("audio_type", audio_type);
        v.field("is_alarm", is_alarm);
    }
};

// What a third-party player is playing.
struct ThirdPartyPlaybackAudioMeta : BoundPayload<ThirdPartyPlaybackAudioMeta> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    Optional<std::string> app_name;
    Optional<std::string> title;
    Optional<std::string> artist;
    Optional<std::string> album;

    template <class V>
    void fields(V& v) {
        v.field("app_name", app_name);
        v.field("title", title);
        v.field("artist", artist);
        v.field("album", album);
    }
};

// Also the "audio_player_state" of General.DeviceStateReport.
struct PlaybackState : BoundPayload<PlaybackState, ContextPayload> {
    YELM_PAYLOAD_NAMES("AudioPlayer", "PlaybackState");
    PlaybackStatus status{};
    Optional<PlayMode> play_mode;
    Optional<int32_t> volume;
    Optional<std::string> audio_id;
    Optional<int64_t> favorites_id;
    Optional<std::shared_ptr<PlaybackAudioMeta>> audio_meta;
    Optional<bool> kid_mode;
    Optional<bool> disable_personalize;
    Optional<std::vector<std::shared_ptr<ThirdPartyPlaybackAudioMeta>>> third_party_meta;

    template <class V>
    void fields(V& v) {
        v.field("status", status);
        v.field("play_mode", play_mode);
        v.field("volume", volume);
        v.field("audio_id", audio_id);
        v.field("favorites_id", favorites_id);
        v.field("audio_meta", audio_meta);
        v.field("kid_mode", kid_mode);
        v.field("disable_personalize", disable_personalize);
        v.field("third_party_meta", third_party_meta);
    }
};

}  // namespace yelm::AudioPlayer
