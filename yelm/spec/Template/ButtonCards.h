// The small interactive cards: a single button, a touch bar, a confirm/cancel box and the toast.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Button.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

// One literal: every text reads as it (through returnZero).
YELM_ENUM(ToastPosition, toastPosition, "TOP")

// "Template.SingleButton", an instruction: a card with one button.
struct SingleButton : BoundPayload<SingleButton, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "SingleButton");
    std::shared_ptr<Button> button;
    Optional<std::shared_ptr<Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("button", button);
        v.field("skill_icon", skill_icon);
    }
};

// "Template.TouchBar", an instruction: a bar with a title and one button.
struct TouchBar : BoundPayload<TouchBar, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "TouchBar");
    std::shared_ptr<Title> title;
    std::shared_ptr<Button> button;
    Optional<std::shared_ptr<Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("button", button);
        v.field("skill_icon", skill_icon);
    }
};

// "Template.ConfirmCancelBox", an instruction: a question with a confirm and a cancel choice.
struct ConfirmCancelBox : BoundPayload<ConfirmCancelBox, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "ConfirmCancelBox");
    std::string text;
    Optional<std::shared_ptr<Launcher>> confirm;
    Optional<std::shared_ptr<Launcher>> cancel;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("confirm", confirm);
        v.field("cancel", cancel);
    }
};

// An animated emoji.
struct EmojiConfig : BoundPayload<EmojiConfig> {
    static constexpr char LOG_TAG[] = "Template";
    std::string url;
    Optional<int64_t> duration_in_ms;  // milliseconds
    Optional<float> speed;
    Optional<int32_t> interpolator;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("duration_in_ms", duration_in_ms);
        v.field("speed", speed);
        v.field("interpolator", interpolator);
    }
};

// An animation.
struct AnimationConfig : BoundPayload<AnimationConfig> {
    static constexpr char LOG_TAG[] = "Template";
    std::string url;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
    }
};

// "Template.Toast", an instruction: a short message.
struct Toast : BoundPayload<Toast, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Toast");
    std::string text;
    Optional<std::string> query;
    Optional<bool> training;
    Optional<std::shared_ptr<Image>> image;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<ToastPosition> position;
    Optional<std::shared_ptr<EmojiConfig>> emoji;
    Optional<std::shared_ptr<AnimationConfig>> animation;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("query", query);
        v.field("training", training);
        v.field("image", image);
        v.field("background", background);
        v.field("display", display);
        v.field("position", position, returnZero);
        v.field("emoji", emoji);
        v.field("animation", animation);
    }
};

}  // namespace yelm::Template
