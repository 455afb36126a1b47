// The audio cards: songs grouped by provider, and what is playing or about to play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/AudioPlayer/AudioPlayerEnums.h"
#include "yelm/spec/AudioPlayer/AudioPlayerTypes.h"
#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/Common/CommonTypes.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/AppEntity.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/DisplayControlCards.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

// An enumerator's value is its position in the list, so "OTHER" is 4, and inserting or moving a
// name changes the numbers behind it. A name not in the list is read as entry 0. For the other
// enums here that is "UNKNOWN", but for this one it is "SONG_SEARCH", so an unlisted query type
// cannot be told from a real song search.
YELM_ENUM(MusicQueryType, musicQueryType, "SONG_SEARCH", "SONG_RECOMMENDATION", "TAG_SEARCH", "ARTIST_SEARCH",
          "OTHER")
YELM_ENUM(PlayInfoDisplayType, playInfoDisplayType, "UNKNOWN", "HORIZONTAL", "VERTICAL", "VERTICAL_LESS",
          "DETAIL_TITLE_CENTER")
YELM_ENUM(PlayInfoType, playInfoType, "UNKNOWN", "JOKE", "POEM", "MUSIC", "STATION", "VOICE_NEWS", "SOUND",
          "TRANSLATION")
YELM_ENUM(DisplayControlType, displayControlType, "UNKNOWN", "DISAPPEAR_BY_TTS_FINISHED",
          "DISAPPEAR_BY_FIRST_AUDIO_FINISHED")

// The provider of a group of songs.
struct AudioProvider : BoundPayload<AudioProvider> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    // Required, unlike the logo of PlayInfoItemProvider: a provider with only a name is refused
    // here and accepted there.
    std::shared_ptr<Image> logo;
    // There are two levels to check before use. The Optional may be unset, and after a refused
    // read it may be set yet hold a null pointer.
    Optional<std::shared_ptr<Launcher>> launcher;

    // The same list serves reading and writing. Its order decides which fields are filled when a
    // read is refused, because reading stops at the first failure.
    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("logo", logo);
        v.field("launcher", launcher);
    }
};

// One song.
struct AudioInfo : BoundPayload<AudioInfo> {
    static constexpr char LOG_TAG[] = "Template";
    std::string audio_id;
    std::string audio_name;
    std::string artist_name;
    // Must be a JSON number; the text "3" is refused and leaves the 0.
    int32_t artist_id = 0;
    std::string album_name;
    std::string album_id;
    // Null until read. While it is null, writing ends here, and the fields listed after it in
    // fields() are left out of the JSON.
    std::shared_ptr<Image> cover;
    Optional<std::string> lyric_url;
    Optional<std::shared_ptr<Launcher>> launcher;
    std::vector<std::string> controls;
    Optional<bool> is_vip;
    Optional<bool> is_original;
    Optional<std::shared_ptr<EntityInfo>> entity_info;
    Optional<bool> payment;

    // Optional fields are not skipped over when they are malformed: a bad lyric_url or launcher
    // ends the read before the required controls are reached. A missing optional key is fine, and
    // reading goes on to the next field.
    template <class V>
    void fields(V& v) {
        v.field("audio_id", audio_id);
        v.field("audio_name", audio_name);
        v.field("artist_name", artist_name);
        v.field("artist_id", artist_id);
        v.field("album_name", album_name);
        v.field("album_id", album_id);
        v.field("cover", cover);
        v.field("lyric_url", lyric_url);
        v.field("launcher", launcher);
        v.field("controls", controls);
        v.field("is_vip", is_vip);
        v.field("is_original", is_original);
        v.field("entity_info", entity_info);
        v.field("payment", payment);
    }
};

// The songs of one provider.
struct MusicEntity : BoundPayload<MusicEntity> {
    static constexpr char LOG_TAG[] = "Template";
    // Read first, so an entry without a provider is refused before its songs are looked at.
    std::shared_ptr<AudioProvider> provider;
    int32_t auto_play_len = 0;
    std::vector<std::shared_ptr<AudioInfo>> audio_items;
    std::shared_ptr<AppEntity> app;
    std::shared_ptr<Image> skill_icon;

    // Provider, app and skill_icon are all required objects. An entry built in code needs all
    // three set to be written completely, since the first null one cuts off the rest.
    template <class V>
    void fields(V& v) {
        v.field("provider", provider);
        v.field("auto_play_len", auto_play_len);
        v.field("audio_items", audio_items);
        v.field("app", app);
        v.field("skill_icon", skill_icon);
    }
};

// "Template.Music", an instruction: the music card.
struct Music : BoundPayload<Music, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Music");
    // Required, but may be an empty array. One refused entry empties the whole vector and fails
    // the card, so good entries beside it are lost as well.
    std::vector<std::shared_ptr<MusicEntity>> group;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::string> loop_mode;  // text, not an enumeration
    Optional<std::shared_ptr<Title>> title;
    Optional<std::shared_ptr<CustomBackground>> background;
    // Left unset when the key is missing, which is the way to tell "not given" from entry 0 of the
    // enum.
    Optional<MusicQueryType> query_type;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::shared_ptr<Common::MultiExecutionSequences>> secondaries;

    template <class V>
    void fields(V& v) {
        v.field("group", group);
        v.field("launcher", launcher);
        v.field("loop_mode", loop_mode);
        v.field("title", title);
        v.field("background", background);
        v.field("query_type", query_type);
        v.field("display", display);
        v.field("secondaries", secondaries);
    }
};

// The provider of an item to play.
struct PlayInfoItemProvider : BoundPayload<PlayInfoItemProvider> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    Optional<std::shared_ptr<Image>> logo;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("logo", logo);
    }
};

// One item to play.
struct PlayInfoItem : BoundPayload<PlayInfoItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string audio_id;
    // Required even when there is nothing to list; an empty array is accepted.
    std::vector<std::string> controls;
    std::shared_ptr<Title> title;
    // A text such as "100" is refused and leaves the field set to 0.
    Optional<int32_t> duration_in_ms;  // milliseconds
    Optional<std::shared_ptr<Image>> cover;
    Optional<std::shared_ptr<PlayInfoItemProvider>> provider;
    Optional<std::string> text;
    Optional<Common::AudioType> audio_type;
    Optional<std::string> lyric_uri;
    Optional<std::string> mv_id;
    Optional<std::shared_ptr<Launcher>> launcher;
    // The item may omit the stream, but an incomplete one, such as only a "url", refuses the item
    // and with it the whole card.
    Optional<std::shared_ptr<AudioPlayer::Stream>> mv_stream;
    Optional<bool> is_vip;
    Optional<bool> payment;

    template <class V>
    void fields(V& v) {
        v.field("audio_id", audio_id);
        v.field("controls", controls);
        v.field("title", title);
        v.field("duration_in_ms", duration_in_ms);
        v.field("cover", cover);
        v.field("provider", provider);
        v.field("text", text);
        v.field("audio_type", audio_type);
        v.field("lyric_uri", lyric_uri);
        v.field("mv_id", mv_id);
        v.field("launcher", launcher);
        v.field("mv_stream", mv_stream);
        v.field("is_vip", is_vip);
        v.field("payment", payment);
    }
};

// When the card goes away.
struct DisplayControl : BoundPayload<DisplayControl> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<int32_t> duration;
    Optional<DisplayControlType> type;

    // Both fields are optional, so an empty object is accepted and is written back as an empty
    // object.
    template <class V>
    void fields(V& v) {
        v.field("duration", duration);
        v.field("type", type);
    }
};

// "Template.PlayInfo", an instruction: the play-info card.
struct PlayInfo : BoundPayload<PlayInfo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "PlayInfo");
    // The one required field of this card; {"items":[]} is enough to be accepted.
    std::vector<std::shared_ptr<PlayInfoItem>> items;
    Optional<std::shared_ptr<Image>> skill_icon;
    Optional<std::shared_ptr<DisplayControl>> display_control;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<PlayInfoDisplayType> display_type;
    Optional<AudioPlayer::PlayBehavior> play_behavior;
    Optional<PlayInfoType> type;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::string> cp;  // content provider, as text

    // Items are read first. If a later field such as display_type has the wrong JSON kind, the
    // read fails with the items already filled in, so callers must go by the result and not by the
    // contents.
    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("skill_icon", skill_icon);
        v.field("display_control", display_control);
        v.field("launcher", launcher);
        v.field("display_type", display_type);
        v.field("play_behavior", play_behavior);
        v.field("type", type);
        v.field("background", background);
        v.field("display", display);
        v.field("cp", cp);
    }
};

}  // namespace yelm::Template
