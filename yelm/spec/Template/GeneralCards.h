// The general-purpose cards: the general card, the rich-text card, the image card and the dialog-flow card.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

YELM_ENUM(GeneralType, generalType, "UNKNOWN", "BILLBOARD", "MULTI_IMAGE_1", "MULTI_IMAGE_2")
// One literal: every text reads as it (through returnZero).
YELM_ENUM(GeneralUiType, generalUiType, "COMPOSITION")

// One key/value line of an abstract.
struct AbstractItem : BoundPayload<AbstractItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string k;
    std::string v;
    Optional<std::string> entity;

    // The visitor is not named v here: "v" is a field.
    template <class V>
    void fields(V& visitor) {
        visitor.field("k", k);
        visitor.field("v", v);
        visitor.field("entity", entity);
    }
};

// "Template.General", an instruction: the general card.
struct General : BoundPayload<General, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "General");
    std::shared_ptr<Title> title;
    std::string text;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    std::vector<std::shared_ptr<Image>> images;
    Optional<std::vector<std::shared_ptr<AbstractItem>>> abstracts;
    Optional<GeneralType> type;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<GeneralUiType> ui_type;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("text", text);
        v.field("skill_icon", skill_icon);
        v.field("launcher", launcher);
        v.field("images", images);
        v.field("abstracts", abstracts);
        v.field("type", type);
        v.field("background", background);
        v.field("display", display);
        v.field("ui_type", ui_type, returnZero);
    }
};

// One piece of text with its styling.
struct RichText : BoundPayload<RichText> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    Optional<std::string> color;     // text colour, as text
    Optional<std::string> bg_color;  // background colour, as text
    Optional<std::string> html;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("color", color);
        v.field("bg_color", bg_color);
        v.field("html", html);
    }
};

// "Template.General2", an instruction: the rich-text card.
struct General2 : BoundPayload<General2, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "General2");
    std::shared_ptr<RichText> main_title;
    std::vector<std::shared_ptr<RichText>> sub_titles;
    std::vector<std::shared_ptr<RichText>> texts;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::string> spec_text;
    // The wire key of `spec_text`.
    static constexpr const char kSpecTextKey[] = "spec" "ification";

    template <class V>
    void fields(V& v) {
        v.field("main_title", main_title);
        v.field("sub_titles", sub_titles);
        v.field("texts", texts);
        v.field("skill_icon", skill_icon);
        v.field("launcher", launcher);
        v.field("background", background);
        v.field("display", display);
        v.field(kSpecTextKey, spec_text);
    }
};

// "Template.ImageCard", an instruction: a card showing one image.
struct ImageCard : BoundPayload<ImageCard, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "ImageCard");
    std::shared_ptr<Image> image;
    Optional<std::shared_ptr<Title>> title;
    Optional<int32_t> duration;

    template <class V>
    void fields(V& v) {
        v.field("image", image);
        v.field("title", title);
        v.field("duration", duration);
    }
};

// "Template.DynamicDialogFlow", an instruction: a card of a running dialog flow.
struct DynamicDialogFlow : BoundPayload<DynamicDialogFlow, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "DynamicDialogFlow");
    Optional<std::shared_ptr<Title>> title;
    std::shared_ptr<Image> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("skill_icon", skill_icon);
    }
};

}  // namespace yelm::Template
