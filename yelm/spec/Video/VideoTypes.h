// Nested value types of the Video namespace: search items with their extra data, the external content
// providers that can play them, search tags and page entities. The content provider, the search item and the
// search tags are also embedded by the video player, education and display template payloads.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Video/VideoEnums.h"
#include "yelm/spec/VideoPlayer/VideoStream.h"

namespace yelm::Video {

// Also Education::EduSearchSlot, which has the same layout.
struct VideoSearchSlot : BoundPayload<VideoSearchSlot> {
    static constexpr char LOG_TAG[] = "Video";
    std::string attribute;
    std::string value;

    template <class V>
    void fields(V& v) {
        v.field("attribute", attribute);
        v.field("value", value);
    }
};

struct VideoSearchTags : BoundPayload<VideoSearchTags> {
    static constexpr char LOG_TAG[] = "Video";
    std::string text;
    std::shared_ptr<VideoSearchSlot> slot;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("slot", slot);
    }
};

struct VideoSearchCursor : BoundPayload<VideoSearchCursor> {
    static constexpr char LOG_TAG[] = "Video";
    Optional<std::string> url;
    Optional<std::string> intent;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("intent", intent);
    }
};

// An external provider that can play an item.
struct ThirdPartyContentProvider : BoundPayload<ThirdPartyContentProvider> {
    static constexpr char LOG_TAG[] = "Video";
    std::string name;  // free text
    Optional<std::string> resource_id;
    Optional<std::shared_ptr<Template::Launcher>> launcher;
    Optional<bool> is_free;
    Optional<std::shared_ptr<Template::Image>> icon;
    Optional<std::vector<std::string>> episode_ids;
    Optional<PlayAppType> play_app;
    Optional<std::shared_ptr<VideoPlayer::VideoStream>> stream;
    Optional<MediaVipType> media_vip_type;
    Optional<std::string> audio_id;
    Optional<bool> is_history;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("resource_id", resource_id);
        v.field("launcher", launcher);
        v.field("is_free", is_free);
        v.field("icon", icon);
        v.field("episode_ids", episode_ids);
        v.field("play_app", play_app);
        v.field("stream", stream);
        v.field("media_vip_type", media_vip_type);
        v.field("audio_id", audio_id);
        v.field("is_history", is_history);
    }
};

struct VideoExtra : BoundPayload<VideoExtra> {
    static constexpr char LOG_TAG[] = "Video";
    Optional<int32_t> publish_year;
    Optional<float> rating;
    Optional<std::shared_ptr<ThirdPartyContentProvider>> third_cp;
    Optional<std::string> language;
    Optional<bool> free;
    Optional<std::string> category;
    Optional<Json::Value> log;  // copied as it came

    template <class V>
    void fields(V& v) {
        v.field("publish_year", publish_year);
        v.field("rating", rating);
        v.field("third_cp", third_cp);
        v.field("language", language);
        v.field("free", free);
        v.field("category", category);
        v.field("log", log);
    }
};

struct VideoSearchItem : BoundPayload<VideoSearchItem> {
    static constexpr char LOG_TAG[] = "Video";
    std::string name;
    std::string id;
    std::shared_ptr<Template::Image> poster;
    Optional<std::shared_ptr<VideoExtra>> extra;
    Optional<std::string> meta_id;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("id", id);
        v.field("poster", poster);
        v.field("extra", extra);
        v.field("meta_id", meta_id);
    }
};

struct VideoSearchItemWithTag : BoundPayload<VideoSearchItemWithTag> {
    static constexpr char LOG_TAG[] = "Video";
    std::shared_ptr<VideoSearchItem> item;
    std::vector<std::shared_ptr<VideoSearchTags>> tags;

    template <class V>
    void fields(V& v) {
        v.field("item", item);
        v.field("tags", tags);
    }
};

// One entity of the page the device shows.
struct ResourceEntity : BoundPayload<ResourceEntity> {
    static constexpr char LOG_TAG[] = "Video";
    std::string name;
    std::string id;
    Optional<int32_t> index;
    Optional<std::string> category;
    Optional<int32_t> cur_episode;
    Optional<std::string> result_type;
    Optional<bool> labeled;
    Optional<std::string> meta_id;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("id", id);
        v.field("index", index);
        v.field("category", category);
        v.field("cur_episode", cur_episode);
        v.field("result_type", result_type);
        v.field("labeled", labeled);
        v.field("meta_id", meta_id);
    }
};

}  // namespace yelm::Video
