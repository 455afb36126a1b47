// Nested value types of the Suggestion namespace.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Suggestion/SuggestionEnums.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/Image.h"

namespace yelm::Suggestion {

// How the suggestions are shown.
struct CloudControlV3 : BoundPayload<CloudControlV3> {
    static constexpr char LOG_TAG[] = "Suggestion";
    int32_t show_layout = 0;
    bool with_double_quotation = false;
    Optional<UITemplate> ui_template;
    Optional<std::shared_ptr<Template::Image>> card_icon;
    Optional<std::string> button_color;

    template <class V>
    void fields(V& v) {
        v.field("show_layout", show_layout);
        v.field("with_double_quotation", with_double_quotation);
        v.field("ui_template", ui_template);
        v.field("card_icon", card_icon);
        v.field("button_color", button_color);
    }
};

struct ShortCutSuggestion : BoundPayload<ShortCutSuggestion> {
    static constexpr char LOG_TAG[] = "Suggestion";
    std::string skill_id;
    std::string name;
    std::string brief;
    std::string description;
    int32_t version = 0;
    int32_t minAiVersion = 0;    // the protocol's camel-case key
    Optional<std::string> icon;  // a text, not an image object
    Optional<std::string> icon_border_color;
    Optional<std::string> bg_image;
    Optional<std::string> bg_color;
    std::string text_color;
    Optional<std::string> border_color;

    template <class V>
    void fields(V& v) {
        v.field("skill_id", skill_id);
        v.field("name", name);
        v.field("brief", brief);
        v.field("description", description);
        v.field("version", version);
        v.field("minAiVersion", minAiVersion);
        v.field("icon", icon);
        v.field("icon_border_color", icon_border_color);
        v.field("bg_image", bg_image);
        v.field("bg_color", bg_color);
        v.field("text_color", text_color);
        v.field("border_color", border_color);
    }
};

struct QuerySuggestionRedirectionAppDownloadOrLink
    : BoundPayload<QuerySuggestionRedirectionAppDownloadOrLink> {
    static constexpr char LOG_TAG[] = "Suggestion";
    std::string package_name;
    Optional<std::string> deep_link_uri;
    Optional<std::string> app_download_uri;
    Optional<std::string> app_store_detail_page_uri;

    template <class V>
    void fields(V& v) {
        v.field("package_name", package_name);
        v.field("deep_link_uri", deep_link_uri);
        v.field("app_download_uri", app_download_uri);
        v.field("app_store_detail_page_uri", app_store_detail_page_uri);
    }
};

struct QuerySuggestionRedirection : BoundPayload<QuerySuggestionRedirection> {
    static constexpr char LOG_TAG[] = "Suggestion";
    Optional<std::string> url;
    Optional<std::shared_ptr<QuerySuggestionRedirectionAppDownloadOrLink>> app;
    Optional<std::string> ads_target_type;
    Optional<std::string> ads_interaction_type;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("app", app);
        v.field("ads_target_type", ads_target_type);
        v.field("ads_interaction_type", ads_interaction_type);
    }
};

struct QuerySuggestion : BoundPayload<QuerySuggestion> {
    static constexpr char LOG_TAG[] = "Suggestion";
    std::string query;                 // the text shown
    Optional<std::string> send_query;  // the text sent when chosen
    float score = 0;
    SuggestQueryType suggest_query_type{};
    Optional<std::string> domain;
    Optional<std::string> pkg_name;
    Optional<int32_t> min_version;
    Optional<std::shared_ptr<Template::Image>> icon;
    Optional<std::shared_ptr<ShortCutSuggestion>> shortcut;
    Optional<std::string> norm_query;
    Optional<std::string> query_id;
    Optional<std::string> classfication;  // the protocol's spelling
    Optional<std::string> category;
    Optional<std::string> subcategory;
    Optional<std::string> module;
    Optional<std::string> function;
    std::vector<std::string> tags;
    Optional<std::shared_ptr<Template::CustomBackground>> background;
    Optional<Json::Value> context;  // copied as it came
    Optional<std::vector<std::string>> view_monitor_urls;
    Optional<std::vector<std::string>> click_monitor_urls;
    Optional<std::string> ads_track_extension;
    Optional<std::shared_ptr<QuerySuggestionRedirection>> redirection;
    Optional<std::string> logo_text;
    Optional<std::string> tag_id;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
        v.field("send_query", send_query);
        v.field("score", score);
        v.field("suggest_query_type", suggest_query_type);
        v.field("domain", domain);
        v.field("pkg_name", pkg_name);
        v.field("min_version", min_version);
        v.field("icon", icon);
        v.field("shortcut", shortcut);
        v.field("norm_query", norm_query);
        v.field("query_id", query_id);
        v.field("classfication", classfication);
        v.field("category", category);
        v.field("subcategory", subcategory);
        v.field("module", module);
        v.field("function", function);
        v.field("tags", tags);
        v.field("background", background);
        v.field("context", context);
        v.field("view_monitor_urls", view_monitor_urls);
        v.field("click_monitor_urls", click_monitor_urls);
        v.field("ads_track_extension", ads_track_extension);
        v.field("redirection", redirection);
        v.field("logo_text", logo_text);
        v.field("tag_id", tag_id);
    }
};

struct SuggestionItem : BoundPayload<SuggestionItem> {
    static constexpr char LOG_TAG[] = "Suggestion";
    std::string query;
    std::string domain;
    Optional<std::string> type;  // free text
    Optional<std::string> pkg_name;
    Optional<int32_t> min_version;
    Optional<std::shared_ptr<Template::Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
        v.field("domain", domain);
        v.field("type", type);
        v.field("pkg_name", pkg_name);
        v.field("min_version", min_version);
        v.field("skill_icon", skill_icon);
    }
};

struct ExposeQuery : BoundPayload<ExposeQuery> {
    static constexpr char LOG_TAG[] = "Suggestion";
    std::string query;
    Optional<std::string> send_query;
    Optional<std::string> domain;

    template <class V>
    void fields(V& v) {
        v.field("query", query);
        v.field("send_query", send_query);
        v.field("domain", domain);
    }
};

struct SkillDesc : BoundPayload<SkillDesc> {
    static constexpr char LOG_TAG[] = "Suggestion";
    std::string id;
    std::string desc;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("desc", desc);
    }
};

struct FunctionDesc : BoundPayload<FunctionDesc> {
    static constexpr char LOG_TAG[] = "Suggestion";
    std::string id;
    std::string desc;
    std::string logo_url;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("desc", desc);
        v.field("logo_url", logo_url);
    }
};

struct ExampleDesc : BoundPayload<ExampleDesc> {
    static constexpr char LOG_TAG[] = "Suggestion";
    std::string id;
    std::string query;
    bool clicked = false;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("query", query);
        v.field("clicked", clicked);
    }
};

}  // namespace yelm::Suggestion
