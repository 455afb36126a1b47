// The remaining media cards: texts read aloud, videos, a picture with background audio, and stations.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/AudioPlayer/AudioPlayerTypes.h"
#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/PersonCards.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"
#include "yelm/spec/Video/VideoTypes.h"

namespace yelm::Template {

YELM_ENUM(VideoActorRole, videoActorRole, "DEFAULT", "DIRECTOR", "MAIN_ACTOR", "ACTOR", "PRODUCER")
YELM_ENUM(VideoItemStatus, videoItemStatus, "OFFLINE", "PRE_ONLINE", "ONLINE", "PRE_SALE", "FINISHED",
          "NOT_FINISHED")

// One text to read aloud.
struct TTSTextItem : BoundPayload<TTSTextItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    std::string text;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("text", text);
    }
};

// One album of texts.
struct PlayTTSItem : BoundPayload<PlayTTSItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string album_id;
    Optional<std::shared_ptr<Title>> title;
    Optional<std::string> summary;
    Optional<std::shared_ptr<Image>> cover;
    Optional<std::vector<std::shared_ptr<TTSTextItem>>> texts;

    template <class V>
    void fields(V& v) {
        v.field("album_id", album_id);
        v.field("title", title);
        v.field("summary", summary);
        v.field("cover", cover);
        v.field("texts", texts);
    }
};

// "Template.PlayTTS", an instruction: texts to be read aloud.
struct PlayTTS : BoundPayload<PlayTTS, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "PlayTTS");
    std::vector<std::shared_ptr<PlayTTSItem>> items;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("skill_icon", skill_icon);
        v.field("background", background);
        v.field("display", display);
    }
};

// One person in a video.
struct VideoActor : BoundPayload<VideoActor> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    std::shared_ptr<Image> avatar;
    VideoActorRole role{};

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("avatar", avatar);
        v.field("role", role);
    }
};

// One video.
struct VideoItem : BoundPayload<VideoItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    std::string id;
    LengthType length_type{};
    std::vector<std::shared_ptr<Video::ThirdPartyContentProvider>> cp;
    Optional<std::shared_ptr<Image>> horizontal_poster;
    Optional<std::shared_ptr<Image>> vertical_poster;
    Optional<VideoItemStatus> status;
    Optional<std::string> description;
    Optional<std::string> publish_date;
    Optional<int32_t> publish_year;
    Optional<float> rating;
    Optional<std::string> area;
    Optional<int32_t> duration_in_min;  // minutes
    Optional<std::string> category;
    Optional<int32_t> latest_episode;
    Optional<int32_t> episode_num;
    Optional<std::vector<std::shared_ptr<VideoActor>>> actors;
    Optional<Json::Value> log;
    Optional<Common::VideoMediaType> video_media_type;
    Optional<std::vector<std::string>> tags;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("id", id);
        v.field("length_type", length_type);
        v.field("cp", cp);
        v.field("horizontal_poster", horizontal_poster);
        v.field("vertical_poster", vertical_poster);
        v.field("status", status);
        v.field("description", description);
        v.field("publish_date", publish_date);
        v.field("publish_year", publish_year);
        v.field("rating", rating);
        v.field("area", area);
        v.field("duration_in_min", duration_in_min);
        v.field("category", category);
        v.field("latest_episode", latest_episode);
        v.field("episode_num", episode_num);
        v.field("actors", actors);
        v.field("log", log);
        v.field("video_media_type", video_media_type);
        v.field("tags", tags);
    }
};

// "Template.Videos", an instruction: a list of videos.
struct Videos : BoundPayload<Videos, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Videos");
    std::vector<std::shared_ptr<VideoItem>> items;
    HitLevel hit_level{};
    int32_t hits = 0;  // 32-bit, as in PersonDisambiguation
    Optional<int32_t> episode;
    Optional<bool> is_auto_play;

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("hit_level", hit_level);
        v.field("hits", hits);
        v.field("episode", episode);
        v.field("is_auto_play", is_auto_play);
    }
};

// One station.
struct StationItem : BoundPayload<StationItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string id;
    std::string ai_album_id;
    std::string album_name;
    std::string origin;
    std::string chinese_name;
    int32_t episode_num = 0;  // required here
    bool payment = false;     // required here
    Optional<std::shared_ptr<Image>> album_cover;
    Optional<std::string> category;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("ai_album_id", ai_album_id);
        v.field("album_name", album_name);
        v.field("origin", origin);
        v.field("chinese_name", chinese_name);
        v.field("episode_num", episode_num);
        v.field("payment", payment);
        v.field("album_cover", album_cover);
        v.field("category", category);
    }
};

// "Template.RichPicture", an instruction: a picture with a background audio stream.
struct RichPicture : BoundPayload<RichPicture, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "RichPicture");
    Optional<std::shared_ptr<Image>> image;
    Optional<std::shared_ptr<AudioPlayer::Stream>> bg_stream;

    template <class V>
    void fields(V& v) {
        v.field("image", image);
        v.field("bg_stream", bg_stream);
    }
};

// "Template.Stations", an instruction: a list of stations.
struct Stations : BoundPayload<Stations, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Stations");
    std::vector<std::shared_ptr<StationItem>> items;
    Optional<std::shared_ptr<Image>> skill_icon;
    Optional<std::string> title;  // plain text, not a title object

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("skill_icon", skill_icon);
        v.field("title", title);
    }
};

}  // namespace yelm::Template
