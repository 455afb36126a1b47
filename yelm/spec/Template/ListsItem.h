// The entries of list cards, each with an optional list of sub-entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

// One sub-entry of a list entry.
struct ListsSubItem : BoundPayload<ListsSubItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    std::string text;
    Optional<std::vector<std::shared_ptr<Image>>> images;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("text", text);
        v.field("images", images);
        v.field("launcher", launcher);
        v.field("skill_icon", skill_icon);
    }
};

// One entry of a list card.
struct ListsItem : BoundPayload<ListsItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    std::string text;
    std::vector<std::shared_ptr<Image>> images;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<Image>> skill_icon;
    Optional<std::vector<std::shared_ptr<ListsSubItem>>> sub_items;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("text", text);
        v.field("images", images);
        v.field("launcher", launcher);
        v.field("skill_icon", skill_icon);
        v.field("sub_items", sub_items);
    }
};

}  // namespace yelm::Template
