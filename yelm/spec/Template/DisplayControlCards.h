// The instructions that steer the display, the progress and scene cards, and the one event naming an item.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/LocalTarget.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

YELM_ENUM(ShowOneCardDisplayType, showOneCardDisplayType, "START", "APPEND")

// "Template.Query", an instruction: a query text.
struct Query : BoundPayload<Query, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Query");
    std::string text;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
    }
};

// "Template.ShowOneCard", an instruction: the display type of a single card.
struct ShowOneCard : BoundPayload<ShowOneCard, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "ShowOneCard");
    ShowOneCardDisplayType display_type{};

    template <class V>
    void fields(V& v) {
        v.field("display_type", display_type);
    }
};

// "Template.SetDisplayProperty", an instruction: display durations.
struct SetDisplayProperty : BoundPayload<SetDisplayProperty, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "SetDisplayProperty");
    Optional<int32_t> duration_in_ms;  // milliseconds
    Optional<int32_t> wakeup_ball_duration;

    template <class V>
    void fields(V& v) {
        v.field("duration_in_ms", duration_in_ms);
        v.field("wakeup_ball_duration", wakeup_ball_duration);
    }
};

// "Template.AdjustProgress", an instruction: a progress-adjustment card, with optional icons at its left and
// right ends.
struct AdjustProgress : BoundPayload<AdjustProgress, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "AdjustProgress");
    std::shared_ptr<Title> title;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Image>> left_icon;
    Optional<std::shared_ptr<Image>> right_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<LocalTarget>> target;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("skill_icon", skill_icon);
        v.field("left_icon", left_icon);
        v.field("right_icon", right_icon);
        v.field("launcher", launcher);
        v.field("target", target);
        v.field("background", background);
        v.field("display", display);
    }
};

// A named group of instructions.
struct SceneGroup : BoundPayload<SceneGroup> {
    static constexpr char LOG_TAG[] = "Template";
    Json::Value instructions;
    std::string name;

    template <class V>
    void fields(V& v) {
        v.field("instructions", instructions);
        v.field("name", name);
    }
};

// "Template.Scenes", an instruction: a card of scenes, grouped.
struct Scenes : BoundPayload<Scenes, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Scenes");
    std::vector<std::shared_ptr<SceneGroup>> groups;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::shared_ptr<Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("groups", groups);
        v.field("display", display);
        v.field("skill_icon", skill_icon);
    }
};

// "Template.Details", an event: an item named by its id (the layout of EntityInfo and of General::Success).
struct Details : BoundPayload<Details, EventPayload> {
    YELM_PAYLOAD_NAMES("Template", "Details");
    std::string id;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
    }
};

// "Template.Help", an instruction: help, without fields: any payload object parses and it writes {}.
struct Help : BoundPayload<Help, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Help");
};

// An item named by its id, as the audio cards carry it.
struct EntityInfo : BoundPayload<EntityInfo> {
    static constexpr char LOG_TAG[] = "Template";
    std::string id;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
    }
};

}  // namespace yelm::Template
