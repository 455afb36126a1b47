// The list cards: a list of entries with a link to more, and the list card of the question-and-answer
// service.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/ListsItem.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

YELM_ENUM(ItemDisplayType, itemDisplayType, "UNKNOWN", "RIGHT_IMAGE", "LEFT_IMAGE", "TEXT_ONLY")
YELM_ENUM(ListsType, listsType, "QABOT_COMPOSITION", "POEM_VERSE")

// A link to more content.
struct ListsMoreItem : BoundPayload<ListsMoreItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    std::shared_ptr<Launcher> launcher;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("launcher", launcher);
    }
};

// The same link under the name the sports cards use.
using MoreLink = ListsMoreItem;

// "Template.Lists", an instruction: a list card.
struct Lists : BoundPayload<Lists, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Lists");
    Optional<std::shared_ptr<Title>> title;
    std::shared_ptr<Image> skill_icon;
    std::vector<std::shared_ptr<ListsItem>> items;
    Optional<std::shared_ptr<ListsMoreItem>> more;
    Optional<ItemDisplayType> item_display_type;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<ListsType> type;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("skill_icon", skill_icon);
        v.field("items", items);
        v.field("more", more);
        v.field("item_display_type", item_display_type);
        v.field("background", background);
        v.field("display", display);
        v.field("type", type);
    }
};

// "Template.QabotLists", an instruction: the list card of the question-and-answer service.
struct QabotLists : BoundPayload<QabotLists, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "QabotLists");
    std::shared_ptr<Title> title;
    std::vector<std::shared_ptr<ListsItem>> items;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<Image>> skill_icon;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<int32_t> max_row_num;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("items", items);
        v.field("launcher", launcher);
        v.field("skill_icon", skill_icon);
        v.field("display", display);
        v.field("max_row_num", max_row_num);
    }
};

}  // namespace yelm::Template
