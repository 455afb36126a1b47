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

// The field lists are defined in MusicCards.cpp (TemplateFields.h says why).

namespace yelm::Template {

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
    std::shared_ptr<Image> logo;
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v);
};

// One song.
struct AudioInfo : BoundPayload<AudioInfo> {
    static constexpr char LOG_TAG[] = "Template";
    std::string audio_id;
    std::string audio_name;
    std::string artist_name;
    int32_t artist_id = 0;
    std::string album_name;
    std::string album_id;
    std::shared_ptr<Image> cover;
    Optional<std::string> lyric_url;
    Optional<std::shared_ptr<Launcher>> launcher;
    std::vector<std::string> controls;
    Optional<bool> is_vip;
    Optional<bool> is_original;
    Optional<std::shared_ptr<EntityInfo>> entity_info;
    Optional<bool> payment;

    template <class V>
    void fields(V& v);
};

// The songs of one provider.
struct MusicEntity : BoundPayload<MusicEntity> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<AudioProvider> provider;
    int32_t auto_play_len = 0;
    std::vector<std::shared_ptr<AudioInfo>> audio_items;
    std::shared_ptr<AppEntity> app;
    std::shared_ptr<Image> skill_icon;

    template <class V>
    void fields(V& v);
};

// "Template.Music", an instruction: the music card.
struct Music : BoundPayload<Music, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Music");
    std::vector<std::shared_ptr<MusicEntity>> group;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::string> loop_mode;  // text, not an enumeration
    Optional<std::shared_ptr<Title>> title;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<MusicQueryType> query_type;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::shared_ptr<Common::MultiExecutionSequences>> secondaries;

    template <class V>
    void fields(V& v);
};

// The provider of an item to play.
struct PlayInfoItemProvider : BoundPayload<PlayInfoItemProvider> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    Optional<std::shared_ptr<Image>> logo;

    template <class V>
    void fields(V& v);
};

// One item to play.
struct PlayInfoItem : BoundPayload<PlayInfoItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string audio_id;
    std::vector<std::string> controls;
    std::shared_ptr<Title> title;
    Optional<int32_t> duration_in_ms;  // milliseconds
    Optional<std::shared_ptr<Image>> cover;
    Optional<std::shared_ptr<PlayInfoItemProvider>> provider;
    Optional<std::string> text;
    Optional<Common::AudioType> audio_type;
    Optional<std::string> lyric_uri;
    Optional<std::string> mv_id;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<AudioPlayer::Stream>> mv_stream;
    Optional<bool> is_vip;
    Optional<bool> payment;

    template <class V>
    void fields(V& v);
};

// When the card goes away.
struct DisplayControl : BoundPayload<DisplayControl> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<int32_t> duration;
    Optional<DisplayControlType> type;

    template <class V>
    void fields(V& v);
};

// "Template.PlayInfo", an instruction: the play-info card.
struct PlayInfo : BoundPayload<PlayInfo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "PlayInfo");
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

    template <class V>
    void fields(V& v);
};

}  // namespace yelm::Template
