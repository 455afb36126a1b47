// The registered classes of the VideoPlayer namespace: the cloud's orders to play videos, and the playback
// state (VideoPlaybackState.h), with the value types the orders carry.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Video/VideoTypes.h"
#include "yelm/spec/VideoPlayer/VideoPlaybackState.h"
#include "yelm/spec/VideoPlayer/VideoPlayerEnums.h"
#include "yelm/spec/VideoPlayer/VideoPlayerNamespace.h"
#include "yelm/spec/VideoPlayer/VideoStream.h"

namespace yelm::VideoPlayer {

// ---- Nested value types.

struct VideoId : BoundPayload<VideoId> {
    static constexpr char LOG_TAG[] = "VideoPlayer";
    std::string id;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
    }
};

// Every field is optional.
struct VideoMeta : BoundPayload<VideoMeta> {
    static constexpr char LOG_TAG[] = "VideoPlayer";
    Optional<int32_t> season;
    Optional<int32_t> episode;
    Optional<std::shared_ptr<Video::ThirdPartyContentProvider>> cp;
    Optional<std::string> name;
    Optional<std::string> category;
    Optional<std::shared_ptr<Template::Image>> horizontal_poster;
    Optional<std::vector<std::shared_ptr<Video::ThirdPartyContentProvider>>> cp_list;
    Optional<Json::Value> log;  // copied as it came
    Optional<Template::LengthType> length_type;
    Optional<Common::VideoMediaType> video_media_type;
    Optional<std::string> publish_time;  // a text, not a number
    Optional<std::string> area;
    Optional<float> rating;
    Optional<int32_t> duration_in_min;

    template <class V>
    void fields(V& v) {
        v.field("season", season);
        v.field("episode", episode);
        v.field("cp", cp);
        v.field("name", name);
        v.field("category", category);
        v.field("horizontal_poster", horizontal_poster);
        v.field("cp_list", cp_list);
        v.field("log", log);
        v.field("length_type", length_type);
        v.field("video_media_type", video_media_type);
        v.field("publish_time", publish_time);
        v.field("area", area);
        v.field("rating", rating);
        v.field("duration_in_min", duration_in_min);
    }
};

// ---- Instruction payloads.

// One video; also the element of PlayList.
struct Play : BoundPayload<Play, InstructionPayload> {
    YELM_PAYLOAD_NAMES("VideoPlayer", "Play");
    std::shared_ptr<VideoStream> stream;
    Optional<std::shared_ptr<VideoId>> id;
    Optional<std::shared_ptr<VideoMeta>> meta;
    Optional<Json::Value> log;  // copied as it came

    template <class V>
    void fields(V& v) {
        v.field("stream", stream);
        v.field("id", id);
        v.field("meta", meta);
        v.field("log", log);
    }
};

struct PlayList : BoundPayload<PlayList, InstructionPayload> {
    YELM_PAYLOAD_NAMES("VideoPlayer", "PlayList");
    std::vector<std::shared_ptr<Play>> items;
    Optional<std::string> loadmore_token;
    Optional<bool> needs_loadmore;

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("loadmore_token", loadmore_token);
        v.field("needs_loadmore", needs_loadmore);
    }
};

// Videos to be played in a content provider's application.
struct LaunchPlayApp : BoundPayload<LaunchPlayApp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("VideoPlayer", "LaunchPlayApp");
    std::vector<std::shared_ptr<VideoMeta>> items;
    Optional<std::string> loadmore_token;
    Optional<bool> needs_loadmore;
    Optional<int32_t> episode;
    Optional<Common::LoadType> load_type;

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("loadmore_token", loadmore_token);
        v.field("needs_loadmore", needs_loadmore);
        v.field("episode", episode);
        v.field("load_type", load_type);
    }
};

struct PlayMV : BoundPayload<PlayMV, InstructionPayload> {
    YELM_PAYLOAD_NAMES("VideoPlayer", "PlayMV");
};

}  // namespace yelm::VideoPlayer
