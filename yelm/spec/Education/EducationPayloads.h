// The payload classes of the Education namespace. The filter tags form a tree of three levels: a tag holds
// child tags, which hold grand tags; each level carries search slots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/Common/CommonTypes.h"
#include "yelm/spec/Education/EducationEnums.h"
#include "yelm/spec/Education/EducationNamespace.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/JumpItem.h"
#include "yelm/spec/Video/VideoEnums.h"
#include "yelm/spec/Video/VideoTypes.h"

namespace yelm::Education {

// ---- Nested value types.

// An attribute and a value: the layout of the video search slot.
using EduSearchSlot = Video::VideoSearchSlot;

// The third level of the tag tree: it has no "tags" of its own.
struct EduSearchGrandTag : BoundPayload<EduSearchGrandTag> {
    static constexpr char LOG_TAG[] = "Education";
    std::string text;
    bool selected = false;
    Optional<std::vector<std::shared_ptr<EduSearchSlot>>> slots;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("selected", selected);
        v.field("slots", slots);
    }
};

// The first two levels share one layout; they differ only in the level below them.
template <class Child>
struct EduSearchTagLevel : BoundPayload<EduSearchTagLevel<Child>> {
    static constexpr char LOG_TAG[] = "Education";
    std::string text;
    bool selected = false;
    Optional<std::vector<std::shared_ptr<EduSearchSlot>>> slots;
    Optional<std::vector<std::shared_ptr<Child>>> tags;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("selected", selected);
        v.field("slots", slots);
        v.field("tags", tags);
    }
};

using EduSearchChildTag = EduSearchTagLevel<EduSearchGrandTag>;
using EduSearchTag = EduSearchTagLevel<EduSearchChildTag>;

// Education data of one search result.
struct EduVideoSearchItem : BoundPayload<EduVideoSearchItem> {
    static constexpr char LOG_TAG[] = "Education";
    int32_t index = 0;
    Optional<VipType> vip_type;

    template <class V>
    void fields(V& v) {
        v.field("index", index);
        v.field("vip_type", vip_type);
    }
};

// ---- Registered classes.

struct EduShowSearchPage : BoundPayload<EduShowSearchPage, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Education", "EduShowSearchPage");
    std::vector<std::shared_ptr<Video::VideoSearchItem>> items;
    Optional<std::vector<std::shared_ptr<EduSearchTag>>> tags;
    Optional<int32_t> total_size;
    Optional<SearchAccuracy> accuracy;
    Optional<std::shared_ptr<Common::LoadmoreInfo>> loadmore_info;
    Optional<Common::LoadType> load_type;
    Optional<std::vector<std::shared_ptr<EduVideoSearchItem>>> items_more_info;
    Optional<std::vector<std::shared_ptr<Template::JumpItem>>> jump_items;
    Optional<std::shared_ptr<Template::Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("tags", tags);
        v.field("total_size", total_size);
        v.field("accuracy", accuracy);
        v.field("loadmore_info", loadmore_info);
        v.field("load_type", load_type);
        v.field("items_more_info", items_more_info);
        v.field("jump_items", jump_items);
        v.field("skill_icon", skill_icon);
    }
};

struct EduCurrentPageState : BoundPayload<EduCurrentPageState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Education", "EduCurrentPageState");
    Video::PageType page_type{};
    Optional<std::vector<std::shared_ptr<EduSearchTag>>> tags;

    template <class V>
    void fields(V& v) {
        v.field("page_type", page_type);
        v.field("tags", tags);
    }
};

struct EduSearchTagsReset : BoundPayload<EduSearchTagsReset, EventPayload> {
    YELM_PAYLOAD_NAMES("Education", "EduSearchTagsReset");
    std::vector<std::shared_ptr<EduSearchTag>> tags;

    template <class V>
    void fields(V& v) {
        v.field("tags", tags);
    }
};

}  // namespace yelm::Education
