// The payload classes of the Launcher namespace: the cloud's requests to start an installed application, a
// quick app or a shortcut.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Launcher/LauncherNamespace.h"
#include "yelm/spec/Template/AndroidKeyCode.h"
#include "yelm/spec/Template/AppVersion.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/Task.h"

namespace yelm::Launcher {

YELM_ENUM(LaunchType, launchType, "UNKNOWN", "MAPPING", "URL", "ANDROID_INTENT", "IOS_SCHEME", "SDK",
          "ANDROID_KEY_CODE")
YELM_ENUM(LoadingType, loadingType, "UNKNOWN", "NONE", "SYSTEM", "CARD")
YELM_ENUM(QuickAppUIType, quickAppUIType, "UNKNOWN", "FULL", "PART", "ANIMATION")
YELM_ENUM(ThirdPartySDKType, thirdPartySDKType, "KUGOU", "MAP")

// A launch through a partner's SDK.
struct ThirdPartySDK : BoundPayload<ThirdPartySDK> {
    static constexpr char LOG_TAG[] = "Launcher";
    ThirdPartySDKType type{};
    Optional<Json::Value> params;  // passed on unchanged

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("params", params);
    }
};

// "Launcher.LaunchApp", an instruction: start an application, in the way "type" names.
struct LaunchApp : BoundPayload<LaunchApp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Launcher", "LaunchApp");
    std::string name;
    std::string identifier;  // package or application identifier
    Optional<std::shared_ptr<Template::AndroidIntent>> intent;
    Optional<std::shared_ptr<Template::OnError>> on_error;  // what to do when the launch fails
    Optional<std::string> url;
    Optional<LaunchType> type;
    Optional<bool> cacheable;
    Optional<std::shared_ptr<ThirdPartySDK>> sdk;
    Optional<std::shared_ptr<Template::AndroidKeyCode>> key_code;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
        v.field("intent", intent);
        v.field("on_error", on_error);
        v.field("url", url);
        v.field("type", type);
        v.field("cacheable", cacheable);
        v.field("sdk", sdk);
        v.field("key_code", key_code);
    }
};

// "Launcher.LaunchShortcut", an instruction.
struct LaunchShortcut : BoundPayload<LaunchShortcut, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Launcher", "LaunchShortcut");
    std::string name;
    std::string identifier;
    Optional<LaunchType> type;
    Optional<std::shared_ptr<Template::AndroidIntent>> intent;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("identifier", identifier);
        v.field("type", type);
        v.field("intent", intent);
    }
};

// "Launcher.LaunchQuickApp", an instruction: start a quick app by its package name.
struct LaunchQuickApp : BoundPayload<LaunchQuickApp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Launcher", "LaunchQuickApp");
    std::string pkg_name;
    int32_t size = 0;
    std::shared_ptr<Template::AppVersion> version;
    Json::Value params;  // required: null or missing is refused
    Optional<LoadingType> loading_type;
    Optional<QuickAppUIType> ui_type;
    Optional<std::shared_ptr<Template::CustomBackground>> background;
    Optional<std::shared_ptr<Template::Task>> task;
    Optional<std::shared_ptr<Template::FullScreen>> full_screen;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("size", size);
        v.field("version", version);
        v.field("params", params);
        v.field("loading_type", loading_type);
        v.field("ui_type", ui_type);
        v.field("background", background);
        v.field("task", task);
        v.field("full_screen", full_screen);
    }
};

// "Launcher.LaunchGeneralQuickApp", an instruction: the four fields of Common::GeneralQuickAppInfo, in its
// order.
struct LaunchGeneralQuickApp : BoundPayload<LaunchGeneralQuickApp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Launcher", "LaunchGeneralQuickApp");
    std::string pkg_name;
    std::string path;
    Optional<std::string> parameters;
    Optional<Json::Value> extra;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("path", path);
        v.field("parameters", parameters);
        v.field("extra", extra);
    }
};

}  // namespace yelm::Launcher
