// The registered classes of the Video namespace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/Common/CommonTypes.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Video/VideoEnums.h"
#include "yelm/spec/Video/VideoNamespace.h"
#include "yelm/spec/Video/VideoTypes.h"

namespace yelm::Video {

// ---- Instruction payloads.

struct Disambiguation : BoundPayload<Disambiguation, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Video", "Disambiguation");
    std::vector<std::shared_ptr<VideoSearchItemWithTag>> candidates;

    template <class V>
    void fields(V& v) {
        v.field("candidates", candidates);
    }
};

struct SearchHistory : BoundPayload<SearchHistory, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Video", "SearchHistory");
    std::vector<std::shared_ptr<VideoSearchTags>> slots;
    bool play_after_search = false;
    Optional<std::string> date;

    template <class V>
    void fields(V& v) {
        v.field("slots", slots);
        v.field("play_after_search", play_after_search);
        v.field("date", date);
    }
};

struct ShowDetailPage : BoundPayload<ShowDetailPage, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Video", "ShowDetailPage");
    std::shared_ptr<VideoSearchItem> item;

    template <class V>
    void fields(V& v) {
        v.field("item", item);
    }
};

struct ShowSearchPage : BoundPayload<ShowSearchPage, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Video", "ShowSearchPage");
    std::vector<std::shared_ptr<VideoSearchItem>> items;
    Optional<std::shared_ptr<VideoSearchCursor>> cursor;
    Optional<std::vector<std::shared_ptr<VideoSearchTags>>> tags;
    Optional<int32_t> total_size;
    Optional<std::string> accuracy;
    Optional<std::shared_ptr<Common::LoadmoreInfo>> loadmore_info;
    Optional<Common::LoadType> load_type;

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("cursor", cursor);
        v.field("tags", tags);
        v.field("total_size", total_size);
        v.field("accuracy", accuracy);
        v.field("loadmore_info", loadmore_info);
        v.field("load_type", load_type);
    }
};

// A recognised video operation.
struct VideoRecgV0 : BoundPayload<VideoRecgV0, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Video", "VideoRecgV0");
    std::string operation;
    std::string target;
    Optional<std::string> direction;
    Optional<std::string> artist;
    Optional<std::string> gender;  // free text

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
        v.field("target", target);
        v.field("direction", direction);
        v.field("artist", artist);
        v.field("gender", gender);
    }
};

// ---- Event payloads.

struct DisplayDetails : BoundPayload<DisplayDetails, EventPayload> {
    YELM_PAYLOAD_NAMES("Video", "DisplayDetails");
    std::string video_id;
    std::string ref;
    int64_t ts = 0;

    template <class V>
    void fields(V& v) {
        v.field("video_id", video_id);
        v.field("ref", ref);
        v.field("ts", ts);
    }
};

struct SearchTagsReset : BoundPayload<SearchTagsReset, EventPayload> {
    YELM_PAYLOAD_NAMES("Video", "SearchTagsReset");
    Optional<std::vector<std::shared_ptr<VideoSearchTags>>> tags;

    template <class V>
    void fields(V& v) {
        v.field("tags", tags);
    }
};

// ---- Context payloads.

struct CurrentPageState : BoundPayload<CurrentPageState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Video", "CurrentPageState");
    PageType page_type{};
    std::vector<std::shared_ptr<ResourceEntity>> entity;

    template <class V>
    void fields(V& v) {
        v.field("page_type", page_type);
        v.field("entity", entity);
    }
};

}  // namespace yelm::Video
