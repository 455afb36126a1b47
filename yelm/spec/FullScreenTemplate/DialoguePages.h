// The full-screen dialogue page (a chat-like list of bubbles), the recipe page and a skill's suite page.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/FullScreenTemplate/FullScreenTemplateNamespace.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/Task.h"

namespace yelm::FullScreenTemplate {

YELM_ENUM(MessageType, messageType, "TTS", "IMAGE", "ANIMATION", "EMOJI")
YELM_ENUM(UIType, uiType, "SCENE")  // read through returnZero

// The spoken text of a bubble.
struct TTS : BoundPayload<TTS> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::string> url;
    Optional<std::string> text;
    Optional<int32_t> length;
    Optional<std::string> display_text;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("text", text);
        v.field("length", length);
        v.field("display_text", display_text);
    }
};

struct Animation : BoundPayload<Animation> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string url;
    std::string audio;
    std::string text;
    Optional<std::string> name;
    Optional<int64_t> version;
    Optional<int64_t> duration;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("audio", audio);
        v.field("text", text);
        v.field("name", name);
        v.field("version", version);
        v.field("duration", duration);
    }
};

// The emoji and the image of a bubble: two classes of this one layout.
template <class Self>
struct BubbleMedia : BoundPayload<Self> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string url;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
    }
};

struct Emoji : BubbleMedia<Emoji> {};
struct Image : BubbleMedia<Image> {};

// One bubble: "type" says which of the four media it shows.
struct Message : BoundPayload<Message> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    MessageType type{};
    std::string avatar;
    Optional<std::shared_ptr<TTS>> tts;
    Optional<std::shared_ptr<Image>> image;
    Optional<std::shared_ptr<Animation>> animation;
    Optional<std::shared_ptr<Emoji>> emoji;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("avatar", avatar);
        v.field("tts", tts);
        v.field("image", image);
        v.field("animation", animation);
        v.field("emoji", emoji);
    }
};

// The content of a dialogue page.
struct Dialog : BoundPayload<Dialog> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::vector<std::shared_ptr<Message>> messages;  // in display order
    Optional<std::string> background_image;
    Optional<std::string> query;
    Optional<bool> open_mic;
    Optional<std::shared_ptr<Template::CustomBackground>> background;

    template <class V>
    void fields(V& v) {
        v.field("messages", messages);
        v.field("background_image", background_image);
        v.field("query", query);
        v.field("open_mic", open_mic);
        v.field("background", background);
    }
};

// "FullScreenTemplate.Dialogue", an instruction: a full-screen dialogue page.
struct Dialogue : BoundPayload<Dialogue, InstructionPayload> {
    YELM_PAYLOAD_NAMES("FullScreenTemplate", "Dialogue");
    std::shared_ptr<Dialog> data;
    Optional<std::shared_ptr<Template::Task>> task;

    template <class V>
    void fields(V& v) {
        v.field("data", data);
        v.field("task", task);
    }
};

// "FullScreenTemplate.Suite", an instruction: a skill's full-screen page.
struct Suite : BoundPayload<Suite, InstructionPayload> {
    YELM_PAYLOAD_NAMES("FullScreenTemplate", "Suite");
    Json::Value instructions;  // kept as they came
    std::shared_ptr<Template::Image> skill_icon;
    UIType ui_type{};
    Optional<std::shared_ptr<Template::FullScreen>> full_screen;

    template <class V>
    void fields(V& v) {
        v.field("instructions", instructions);
        v.field("skill_icon", skill_icon);
        v.field("ui_type", ui_type, returnZero);
        v.field("full_screen", full_screen);
    }
};

// A suggested related recipe.
struct RecipeSuggest : BoundPayload<RecipeSuggest> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string name;
    std::shared_ptr<Template::Launcher> launcher;
    std::shared_ptr<Template::ImageSource> image;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("launcher", launcher);
        v.field("image", image);
    }
};

// Two keys are camel case ("cookTime", "recipeSuggest").
struct RecipeDetail : BoundPayload<RecipeDetail> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::string name;
    Optional<std::string> img_url;
    Optional<std::string> practice;
    Optional<std::vector<std::string>> practice_list;
    Optional<std::string> skill;
    Optional<std::string> material;
    Optional<std::string> difficult;
    Optional<std::string> cookTime;
    Optional<std::string> cuisine;
    Optional<std::vector<std::shared_ptr<RecipeSuggest>>> recipeSuggest;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("img_url", img_url);
        v.field("practice", practice);
        v.field("practice_list", practice_list);
        v.field("skill", skill);
        v.field("material", material);
        v.field("difficult", difficult);
        v.field("cookTime", cookTime);
        v.field("cuisine", cuisine);
        v.field("recipeSuggest", recipeSuggest);
    }
};

// "FullScreenTemplate.RecipeListItem", an instruction: one recipe page.
struct RecipeListItem : BoundPayload<RecipeListItem, InstructionPayload> {
    YELM_PAYLOAD_NAMES("FullScreenTemplate", "RecipeListItem");
    std::shared_ptr<RecipeDetail> recipe_detail;
    Json::Value instructions;  // kept as they came

    template <class V>
    void fields(V& v) {
        v.field("recipe_detail", recipe_detail);
        v.field("instructions", instructions);
    }
};

}  // namespace yelm::FullScreenTemplate
