// Application operations, checks and application lists: the cloud opens, installs, closes or searches
// applications and checks their versions; the device reports which it has and which is in front.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Application/ApplicationEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/AndroidApp.h"
#include "yelm/spec/Template/AppAds.h"
#include "yelm/spec/Template/AppControl.h"

namespace yelm::Application {

// ---- Nested value types.

// A spoken hint for one outcome.
struct Hint : BoundPayload<Hint> {
    static constexpr char LOG_TAG[] = "Application";
    HintTag tag{};
    std::string description;
    Optional<std::string> audio_url;

    template <class V>
    void fields(V& v) {
        v.field("tag", tag);
        v.field("description", description);
        v.field("audio_url", audio_url);
    }
};

// Extra launch data for one package.
struct AppExtra : BoundPayload<AppExtra> {
    static constexpr char LOG_TAG[] = "Application";
    std::string pkg_name;
    Optional<std::shared_ptr<Template::AppControl>> control;
    Optional<std::shared_ptr<Template::AppAds>> ads;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("control", control);
        v.field("ads", ads);
    }
};

struct CheckAppItem : BoundPayload<CheckAppItem> {
    static constexpr char LOG_TAG[] = "Application";
    std::string pkg_name;
    int32_t min_version = 0;  // version code
    Optional<bool> launched;
    Optional<std::string> name;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("min_version", min_version);
        v.field("launched", launched);
        v.field("name", name);
    }
};

struct CheckAppFailedItem : BoundPayload<CheckAppFailedItem> {
    static constexpr char LOG_TAG[] = "Application";
    std::string pkg_name;
    int32_t cur_version = 0;  // the version code found on the device
    Optional<bool> launched;
    Optional<std::string> name;
    Optional<bool> is_system_app;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("cur_version", cur_version);
        v.field("launched", launched);
        v.field("name", name);
        v.field("is_system_app", is_system_app);
    }
};

// One installed application.
struct AppItem : BoundPayload<AppItem> {
    static constexpr char LOG_TAG[] = "Application";
    std::string pkg_name;
    int32_t version_code = 0;
    Optional<std::string> version_name;
    Optional<int32_t> framework_version;
    Optional<std::string> category;
    Optional<bool> accessibility;
    Optional<bool> is_background;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("version_code", version_code);
        v.field("version_name", version_name);
        v.field("framework_version", framework_version);
        v.field("category", category);
        v.field("accessibility", accessibility);
        v.field("is_background", is_background);
    }
};

// ---- Instruction payloads.

struct Operate : BoundPayload<Operate, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "Operate");
    AppOperation operation{};
    std::vector<std::shared_ptr<Template::AndroidApp>> apps;
    std::string keyword;
    bool use_local_app = false;
    std::vector<std::shared_ptr<Hint>> hints;
    Optional<std::vector<std::shared_ptr<AppExtra>>> app_extras;

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
        v.field("apps", apps);
        v.field("keyword", keyword);
        v.field("use_local_app", use_local_app);
        v.field("hints", hints);
        v.field("app_extras", app_extras);
    }
};

// The same operation on a television's applications, by name.
struct OperateTvApp : BoundPayload<OperateTvApp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "OperateTvApp");
    AppOperation operation{};
    std::vector<std::string> app_names;
    Optional<std::vector<std::string>> pkg_names;
    Json::Value content;  // any JSON value but null

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
        v.field("app_names", app_names);
        v.field("pkg_names", pkg_names);
        v.field("content", content);
    }
};

struct CheckApps : BoundPayload<CheckApps, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Application", "CheckApps");
    std::vector<std::shared_ptr<CheckAppItem>> apps;
    Optional<std::vector<std::string>> names;

    template <class V>
    void fields(V& v) {
        v.field("apps", apps);
        v.field("names", names);
    }
};

// ---- Event payloads.

// The applications that failed the check.
struct CheckAppsFailed : BoundPayload<CheckAppsFailed, EventPayload> {
    YELM_PAYLOAD_NAMES("Application", "CheckAppsFailed");
    std::vector<std::shared_ptr<CheckAppFailedItem>> apps;
    Optional<std::string> dialog_id;

    template <class V>
    void fields(V& v) {
        v.field("apps", apps);
        v.field("dialog_id", dialog_id);
    }
};

// ---- Context payloads.

struct AppDetail : BoundPayload<AppDetail, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "AppDetail");
    Optional<std::shared_ptr<AppItem>> foreground_app;
    std::vector<std::shared_ptr<AppItem>> available_apps;

    template <class V>
    void fields(V& v) {
        v.field("foreground_app", foreground_app);
        v.field("available_apps", available_apps);
    }
};

struct AppDetailV1 : BoundPayload<AppDetailV1, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "AppDetailV1");
    std::vector<std::shared_ptr<AppItem>> available_apps;
    Optional<std::string> foreground_app;  // a package name here, an object in AppDetail
    Optional<std::vector<std::string>> recently_used_apps;
    Optional<std::vector<std::shared_ptr<AppItem>>> available_quick_apps;

    template <class V>
    void fields(V& v) {
        v.field("available_apps", available_apps);
        v.field("foreground_app", foreground_app);
        v.field("recently_used_apps", recently_used_apps);
        v.field("available_quick_apps", available_quick_apps);
    }
};

struct QuickAppState : BoundPayload<QuickAppState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "QuickAppState");
    Optional<Json::Value> cookie;

    template <class V>
    void fields(V& v) {
        v.field("cookie", cookie);
    }
};

struct TaskState : BoundPayload<TaskState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Application", "TaskState");
    Optional<std::string> foreground;
    Optional<std::vector<std::string>> all;

    template <class V>
    void fields(V& v) {
        v.field("foreground", foreground);
        v.field("all", all);
    }
};

}  // namespace yelm::Application
