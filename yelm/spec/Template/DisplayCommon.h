// The display settings that most cards carry: full-screen variant, display mode and feedback prompt.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/ListsItem.h"

namespace yelm::Template {

YELM_ENUM(DisplayMode, displayMode, "SMALL", "FULL")

// The full-screen variant of a card.
struct FullScreen : BoundPayload<FullScreen> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<Launcher>> action;
    Optional<std::string> task;
    Optional<std::vector<std::shared_ptr<ListsItem>>> more_items;

    template <class V>
    void fields(V& v) {
        v.field("action", action);
        v.field("task", task);
        v.field("more_items", more_items);
    }
};

// A like/unlike prompt.
struct Feedback : BoundPayload<Feedback> {
    static constexpr char LOG_TAG[] = "Template";
    std::string prompt_text;
    std::string like_text;
    std::string unlike_text;
    Optional<std::string> like_response_text;
    Optional<std::string> unlike_response_text;

    template <class V>
    void fields(V& v) {
        v.field("prompt_text", prompt_text);
        v.field("like_text", like_text);
        v.field("unlike_text", unlike_text);
        v.field("like_response_text", like_response_text);
        v.field("unlike_response_text", unlike_response_text);
    }
};

// Display settings shared by most cards.
struct DisplayCommon : BoundPayload<DisplayCommon> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<FullScreen>> full_screen;
    Optional<DisplayMode> display_mode;
    Optional<std::shared_ptr<Feedback>> feedback;

    template <class V>
    void fields(V& v) {
        v.field("full_screen", full_screen);
        v.field("display_mode", display_mode);
        v.field("feedback", feedback);
    }
};

}  // namespace yelm::Template
