// A launch target: what happens when the user touches a card element (open an address, start an Android
// intent, launch a quick app, send a new query or an event, or run instructions), with the pieces it carries.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/Common/CommonTypes.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Nlp/NlpPayloads.h"
#include "yelm/spec/Template/AppVersion.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/Task.h"

namespace yelm::Template {

struct ErrorDetail : BoundPayload<ErrorDetail> {
    static constexpr char LOG_TAG[] = "Template";
    std::string description;
    Optional<std::string> audio_url;

    template <class V>
    void fields(V& v) {
        v.field("description", description);
        v.field("audio_url", audio_url);
    }
};

// The prompts for an intent that cannot be started; all three are required.
struct OnError : BoundPayload<OnError> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<ErrorDetail> version_too_low;
    std::shared_ptr<ErrorDetail> not_installed;
    std::shared_ptr<ErrorDetail> unknown;

    template <class V>
    void fields(V& v) {
        v.field("version_too_low", version_too_low);
        v.field("not_installed", not_installed);
        v.field("unknown", unknown);
    }
};

struct AndroidIntent : BoundPayload<AndroidIntent> {
    static constexpr char LOG_TAG[] = "Template";
    std::string type;  // free text
    std::string pkg_name;
    std::string uri;
    Optional<std::string> permission;
    Optional<std::shared_ptr<OnError>> on_error;
    Optional<int32_t> min_version;
    Optional<Json::Value> params;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<Task>> task;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("pkg_name", pkg_name);
        v.field("uri", uri);
        v.field("permission", permission);
        v.field("on_error", on_error);
        v.field("min_version", min_version);
        v.field("params", params);
        v.field("background", background);
        v.field("task", task);
    }
};

struct QuickAppLaunchInfo : BoundPayload<QuickAppLaunchInfo> {
    static constexpr char LOG_TAG[] = "Template";
    std::string pkg_name;
    int32_t size = 0;
    std::shared_ptr<AppVersion> version;
    Optional<Json::Value> params;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<Task>> task;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("size", size);
        v.field("version", version);
        v.field("params", params);
        v.field("background", background);
        v.field("task", task);
    }
};

// The event a launcher sends (the layout of General::ContextDeleteItem).
struct EventRequestInfo : BoundPayload<EventRequestInfo> {
    static constexpr char LOG_TAG[] = "Template";
    std::string namespace_;
    std::string name;

    template <class V>
    void fields(V& v) {
        v.field("namespace", namespace_);
        v.field("name", name);
    }
};

// Every field is optional: {} is a launcher that does nothing.
struct Launcher : BoundPayload<Launcher> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> url;
    Optional<std::shared_ptr<AndroidIntent>> intent;
    Optional<std::shared_ptr<QuickAppLaunchInfo>> quick_app;
    Optional<std::shared_ptr<Nlp::InvokeNlpRequest>> next_request;
    Optional<std::shared_ptr<Common::GeneralQuickAppInfo>> general_quick_app;
    Optional<Json::Value> instructions;  // kept as they came
    Optional<std::shared_ptr<EventRequestInfo>> event;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("intent", intent);
        v.field("quick_app", quick_app);
        v.field("next_request", next_request);
        v.field("general_quick_app", general_quick_app);
        v.field("instructions", instructions);
        v.field("event", event);
    }
};

}  // namespace yelm::Template
