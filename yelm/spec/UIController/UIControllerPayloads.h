// The payload classes of the UIController namespace: the cloud's voice commands on the device's own user
// interface, the authorisation event, and the contexts that describe what is on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Title.h"
#include "yelm/spec/UIController/UIControllerEnums.h"
#include "yelm/spec/UIController/UIControllerNamespace.h"

namespace yelm::UIController {

// ---- Instructions without fields.

struct Bookmark : BoundPayload<Bookmark, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "Bookmark");
};

struct StartScreenProjection : BoundPayload<StartScreenProjection, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "StartScreenProjection");
};

struct EndScreenProjection : BoundPayload<EndScreenProjection, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "EndScreenProjection");
};

// ---- The authorisation event.

// "UIController.AuthorizationUpdated": a granted or cancelled authorisation.
struct AuthorizationUpdated : BoundPayload<AuthorizationUpdated, EventPayload> {
    YELM_PAYLOAD_NAMES("UIController", "AuthorizationUpdated");
    AuthorizationOperation operation{};
    std::vector<AuthorizationScope> scope;

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
        v.field("scope", scope);
    }
};

// ---- Commands on the focused window and the navigation keys.

struct CommonEdit : BoundPayload<CommonEdit, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "CommonEdit");
    EditCommand cmd{};

    template <class V>
    void fields(V& v) {
        v.field("cmd", cmd);
    }
};

struct Navigate : BoundPayload<Navigate, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "Navigate");
    NavigateOperation operation{};

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
    }
};

struct Screenshot : BoundPayload<Screenshot, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "Screenshot");
    ScreenshotType type{};
    Optional<std::string> app;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("app", app);
    }
};

// ---- Text and image input.

struct InputText : BoundPayload<InputText, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "InputText");
    std::string text;
    Optional<std::shared_ptr<Template::Title>> title;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("title", title);
    }
};

struct InputImages : BoundPayload<InputImages, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "InputImages");
    std::shared_ptr<Template::Title> title;
    std::vector<std::shared_ptr<Template::Image>> images;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("images", images);
    }
};

// ---- Numbered on-screen controls.

// "UIController.Interaction": act on controls of a page.
struct Interaction : BoundPayload<Interaction, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "Interaction");
    std::string page_id;
    std::vector<std::string> ids;  // the target controls
    Optional<InteractionOperation> operation;
    Optional<std::string> edit_content;  // text for an EDIT operation

    template <class V>
    void fields(V& v) {
        v.field("page_id", page_id);
        v.field("ids", ids);
        v.field("operation", operation);
        v.field("edit_content", edit_content);
    }
};

// One control on the current page.
struct InteractionControl : BoundPayload<InteractionControl> {
    static constexpr char LOG_TAG[] = "UIController";
    std::string id;
    std::vector<InteractionOperation> operation;  // the operations the control accepts
    Optional<std::vector<std::string>> texts;
    Optional<int32_t> number;
    Optional<std::string> entity_id;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("operation", operation);
        v.field("texts", texts);
        v.field("number", number);
        v.field("entity_id", entity_id);
    }
};

// "UIController.InteractionInfo", a context: the controls on the current page.
struct InteractionInfo : BoundPayload<InteractionInfo, ContextPayload> {
    YELM_PAYLOAD_NAMES("UIController", "InteractionInfo");
    std::string page_id;
    std::vector<std::shared_ptr<InteractionControl>> controls;
    Optional<std::string> category;
    Optional<std::string> entity_index_key;

    template <class V>
    void fields(V& v) {
        v.field("page_id", page_id);
        v.field("controls", controls);
        v.field("category", category);
        v.field("entity_index_key", entity_index_key);
    }
};

struct InteractionEntityWord : BoundPayload<InteractionEntityWord> {
    static constexpr char LOG_TAG[] = "UIController";
    std::string text;
    std::string id;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("id", id);
    }
};

struct InteractionEntity : BoundPayload<InteractionEntity> {
    static constexpr char LOG_TAG[] = "UIController";
    std::string name;
    std::vector<std::shared_ptr<InteractionEntityWord>> words;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("words", words);
    }
};

// "UIController.InteractionEntityInfo", a context.
struct InteractionEntityInfo : BoundPayload<InteractionEntityInfo, ContextPayload> {
    YELM_PAYLOAD_NAMES("UIController", "InteractionEntityInfo");
    std::vector<EntityIntent> intents;
    std::vector<std::shared_ptr<InteractionEntity>> entities;

    template <class V>
    void fields(V& v) {
        v.field("intents", intents);
        v.field("entities", entities);
    }
};

// "UIController.State", a context: the page on screen.
struct State : BoundPayload<State, ContextPayload> {
    YELM_PAYLOAD_NAMES("UIController", "State");
    std::string page_id;

    template <class V>
    void fields(V& v) {
        v.field("page_id", page_id);
    }
};

// ---- Properties of the voice interface.

struct SetUIProperties : BoundPayload<SetUIProperties, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "SetUIProperties");
    Optional<bool> nav_back_from_outside;
    Optional<bool> show_interaction_number;

    template <class V>
    void fields(V& v) {
        v.field("nav_back_from_outside", nav_back_from_outside);
        v.field("show_interaction_number", show_interaction_number);
    }
};

// ---- E-mail and file search.

struct SendEmail : BoundPayload<SendEmail, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "SendEmail");
    Optional<std::string> receiver;
    Optional<std::string> content;

    template <class V>
    void fields(V& v) {
        v.field("receiver", receiver);
        v.field("content", content);
    }
};

struct ReplyEmail : BoundPayload<ReplyEmail, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "ReplyEmail");
    Optional<std::string> name;
    Optional<std::string> content;
    Optional<std::string> receiver;
    Optional<bool> reply_to_all;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("content", content);
        v.field("receiver", receiver);
        v.field("reply_to_all", reply_to_all);
    }
};

struct SearchEmail : BoundPayload<SearchEmail, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "SearchEmail");
    Optional<std::string> name;
    Optional<std::string> sender;
    Optional<std::string> receiver;
    Optional<std::string> start_time;
    Optional<std::string> end_time;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("sender", sender);
        v.field("receiver", receiver);
        v.field("start_time", start_time);
        v.field("end_time", end_time);
    }
};

struct SearchFile : BoundPayload<SearchFile, InstructionPayload> {
    YELM_PAYLOAD_NAMES("UIController", "SearchFile");
    std::string name;
    Optional<FileType> type;
    Optional<std::string> start_time;
    Optional<std::string> end_time;
    Optional<int64_t> size;
    Optional<SizeCompare> size_compare;  // how a file's size compares with "size"
    Optional<std::string> path;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("type", type);
        v.field("start_time", start_time);
        v.field("end_time", end_time);
        v.field("size", size);
        v.field("size_compare", size_compare);
        v.field("path", path);
    }
};

}  // namespace yelm::UIController
