// The registered classes of the AudioPlayer namespace: the cloud's play orders, the device's track reports
// and its playback state (PlaybackState.h), with the value types the orders and reports carry.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/AudioPlayer/AudioPlayerEnums.h"
#include "yelm/spec/AudioPlayer/AudioPlayerNamespace.h"
#include "yelm/spec/AudioPlayer/AudioPlayerTypes.h"
#include "yelm/spec/AudioPlayer/PlaybackState.h"
#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/AndroidApp.h"
#include "yelm/spec/Template/Image.h"

namespace yelm::AudioPlayer {

// ---- Nested value types.

struct ItemId : BoundPayload<ItemId> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    Optional<std::shared_ptr<ContentProvider>> cp;
    std::string audio_id;
    Optional<std::string> album_id;

    template <class V>
    void fields(V& v) {
        v.field("cp", cp);
        v.field("audio_id", audio_id);
        v.field("album_id", album_id);
    }
};

struct AudioItemV1 : BoundPayload<AudioItemV1> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    std::shared_ptr<ItemId> item_id;
    std::shared_ptr<Stream> stream;
    Optional<int32_t> play_times;
    Optional<std::vector<SkipControl>> skip_controls;
    Optional<bool> is_playlist_hidden;
    Optional<Json::Value> log;  // copied as it came
    Optional<std::string> text;
    Optional<std::shared_ptr<Template::Image>> background_image;
    Optional<std::string> publish_time;  // a text, not a number

    template <class V>
    void fields(V& v) {
        v.field("item_id", item_id);
        v.field("stream", stream);
        v.field("play_times", play_times);
        v.field("skip_controls", skip_controls);
        v.field("is_playlist_hidden", is_playlist_hidden);
        v.field("log", log);
        v.field("text", text);
        v.field("background_image", background_image);
        v.field("publish_time", publish_time);
    }
};

// An item played inside another application.
struct AppAudioItem : BoundPayload<AppAudioItem> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    std::string audio_id;
    std::string audio_name;
    std::string artist_name;
    std::string artist_id;
    std::string album_name;
    std::string album_id;

    template <class V>
    void fields(V& v) {
        v.field("audio_id", audio_id);
        v.field("audio_name", audio_name);
        v.field("artist_name", artist_name);
        v.field("artist_id", artist_id);
        v.field("album_name", album_name);
        v.field("album_id", album_id);
    }
};

struct PlaybackOnSwitch : BoundPayload<PlaybackOnSwitch> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    int64_t loading_in_ms = 0;
    int64_t start_ts = 0;
    int64_t end_ts = 0;
    int32_t position_in_ms = 0;  // 32-bit, unlike the three before it
    PlaybackSwitch playback_switch{};

    template <class V>
    void fields(V& v) {
        v.field("loading_in_ms", loading_in_ms);
        v.field("start_ts", start_ts);
        v.field("end_ts", end_ts);
        v.field("position_in_ms", position_in_ms);
        v.field("playback_switch", playback_switch);
    }
};

struct PlaybackOnError : BoundPayload<PlaybackOnError> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    int64_t ts = 0;
    int32_t code = 0;
    std::string msg;

    template <class V>
    void fields(V& v) {
        v.field("ts", ts);
        v.field("code", code);
        v.field("msg", msg);
    }
};

// ---- Instruction payloads.

// AddToFavorites and CancelFromFavorites share this layout.
template <class Self>
struct FavoritesOrder : BoundPayload<Self, InstructionPayload> {
    FavoritesType type{};

    template <class V>
    void fields(V& v) {
        v.field("type", type);
    }
};

struct AddToFavorites : FavoritesOrder<AddToFavorites> {
    YELM_PAYLOAD_NAMES("AudioPlayer", "AddToFavorites");
};

struct CancelFromFavorites : FavoritesOrder<CancelFromFavorites> {
    YELM_PAYLOAD_NAMES("AudioPlayer", "CancelFromFavorites");
};

struct Play : BoundPayload<Play, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AudioPlayer", "Play");
    PlayBehavior play_behavior{};
    std::vector<std::shared_ptr<AudioItemV1>> audio_items;
    Optional<int64_t> favorites_id;
    Optional<std::string> loadmore_token;
    Optional<Common::AudioType> audio_type;
    Optional<bool> needs_loadmore;
    Optional<int64_t> play_duration;
    Optional<std::string> origin_id;
    Optional<int32_t> loadmore_delta;
    Optional<bool> is_night_mode_play_audio;

    template <class V>
    void fields(V& v) {
        v.field("play_behavior", play_behavior);
        v.field("audio_items", audio_items);
        v.field("favorites_id", favorites_id);
        v.field("loadmore_token", loadmore_token);
        v.field("audio_type", audio_type);
        v.field("needs_loadmore", needs_loadmore);
        v.field("play_duration", play_duration);
        v.field("origin_id", origin_id);
        v.field("loadmore_delta", loadmore_delta);
        v.field("is_night_mode_play_audio", is_night_mode_play_audio);
    }
};

// Items to be played inside a named Android application.
struct PlayApp : BoundPayload<PlayApp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AudioPlayer", "PlayApp");
    std::vector<std::shared_ptr<AppAudioItem>> audio_items;
    std::shared_ptr<Template::AndroidApp> app;
    int32_t play_length = 0;

    template <class V>
    void fields(V& v) {
        v.field("audio_items", audio_items);
        v.field("app", app);
        v.field("play_length", play_length);
    }
};

struct PlayFavorites : BoundPayload<PlayFavorites, InstructionPayload> {
    YELM_PAYLOAD_NAMES("AudioPlayer", "PlayFavorites");
    FavoritesType type{};
    Optional<std::string> app_name;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("app_name", app_name);
    }
};

// ---- Event payloads.

// One item switched or failed.
struct PlaybackTrack : BoundPayload<PlaybackTrack, EventPayload> {
    YELM_PAYLOAD_NAMES("AudioPlayer", "PlaybackTrack");
    std::string dialog_id;
    std::shared_ptr<AudioItemV1> audio_item;
    Optional<std::shared_ptr<PlaybackOnSwitch>> on_switch;
    Optional<std::shared_ptr<PlaybackOnError>> on_error;

    template <class V>
    void fields(V& v) {
        v.field("dialog_id", dialog_id);
        v.field("audio_item", audio_item);
        v.field("on_switch", on_switch);
        v.field("on_error", on_error);
    }
};

}  // namespace yelm::AudioPlayer
