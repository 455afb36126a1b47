// The cards shown as an H5 web page, and the refresh of such a page.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/Common/CommonTypes.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"

namespace yelm::Template {

YELM_ENUM(H5LoadType, h5LoadType, "URL", "DATA")
YELM_ENUM(H5Source, h5Source, "INNER", "BAIDU_BAIKE")
YELM_ENUM(H5ParamType, h5ParamType, "UNKNOWN", "TRANSLATION", "DICTIONARIES", "TRANSLATION_V2", "URL_ONLY",
          "QABOT", "WIKI_DETAIL", "LISTS_DETAIL", "VIDEO", "RECIPE_DETAIL", "RECIPE_LIST", "COURSE_SCHEDULE",
          "STATION", "COMPOSITION", "OPENPLATFORM", "TRANSLATION_V3")

// Texts that go with a page.
struct H5PageExtraData : BoundPayload<H5PageExtraData> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> query;
    Optional<std::string> text;
    Optional<std::string> to_speak;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
        v.field("text", text);
        v.field("to_speak", to_speak);
    }
};

// "Template.H5Page", an instruction: a card shown as a web page.
struct H5Page : BoundPayload<H5Page, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "H5Page");
    H5LoadType load_type{};
    int32_t timeout_in_milli = 0;  // time-out in milliseconds
    std::shared_ptr<ErrorDetail> error_prompt;
    std::shared_ptr<Image> skill_icon;
    Json::Value param;
    H5ParamType param_type{};
    Optional<std::string> load_url;
    Optional<std::string> load_html;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::shared_ptr<Common::MultiExecutionSequences>> secondaries;
    Optional<std::shared_ptr<H5PageExtraData>> extra_data;
    Optional<bool> all_ui_h5;
    Optional<H5Source> source;
    Optional<bool> reback;
    Optional<bool> auto_play_audio;

    template <class V>
    void fields(V& v) {
        v.field("load_type", load_type);
        v.field("timeout_in_milli", timeout_in_milli);
        v.field("error_prompt", error_prompt);
        v.field("skill_icon", skill_icon);
        v.field("param", param);
        v.field("param_type", param_type);
        v.field("load_url", load_url);
        v.field("load_html", load_html);
        v.field("display", display);
        v.field("secondaries", secondaries);
        v.field("extra_data", extra_data);
        v.field("all_ui_h5", all_ui_h5);
        v.field("source", source);
        v.field("reback", reback);
        v.field("auto_play_audio", auto_play_audio);
    }
};

// "Template.H5RefreshCard", an instruction: new parameters for the page on screen.
struct H5RefreshCard : BoundPayload<H5RefreshCard, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "H5RefreshCard");
    H5ParamType param_type{};
    Json::Value param;
    Optional<std::shared_ptr<H5PageExtraData>> extra_data;

    template <class V>
    void fields(V& v) {
        v.field("param_type", param_type);
        v.field("param", param);
        v.field("extra_data", extra_data);
    }
};

}  // namespace yelm::Template
