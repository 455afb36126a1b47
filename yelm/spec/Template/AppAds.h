// Advertising data of an application: its channel, the monitoring addresses of each step (view, click,
// launch, download start and end, installation start and end) and optional extras.
#pragma once

#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"

namespace yelm::Template {

struct AppAds : BoundPayload<AppAds> {
    static constexpr char LOG_TAG[] = "Template";
    bool with_ads = false;
    std::string ext_apk_channel;
    std::vector<std::string> view_monitor_urls;
    std::vector<std::string> click_monitor_urls;
    std::vector<std::string> launch_monitor_urls;
    std::vector<std::string> start_download_monitor_urls;
    std::vector<std::string> finish_download_monitor_urls;
    std::vector<std::string> start_install_monitor_urls;
    std::vector<std::string> finish_install_monitor_urls;
    Optional<std::string> ex;
    Optional<std::string> app_ref;
    Optional<std::string> landing_page_url;
    Optional<std::string> float_card_url;
    Optional<std::string> ai_ex;
    Optional<std::string> deep_link;

    template <class V>
    void fields(V& v) {
        v.field("with_ads", with_ads);
        v.field("ext_apk_channel", ext_apk_channel);
        v.field("view_monitor_urls", view_monitor_urls);
        v.field("click_monitor_urls", click_monitor_urls);
        v.field("launch_monitor_urls", launch_monitor_urls);
        v.field("start_download_monitor_urls", start_download_monitor_urls);
        v.field("finish_download_monitor_urls", finish_download_monitor_urls);
        v.field("start_install_monitor_urls", start_install_monitor_urls);
        v.field("finish_install_monitor_urls", finish_install_monitor_urls);
        v.field("ex", ex);
        v.field("app_ref", app_ref);
        v.field("landing_page_url", landing_page_url);
        v.field("float_card_url", float_card_url);
        v.field("ai_ex", ai_ex);
        v.field("deep_link", deep_link);
    }
};

}  // namespace yelm::Template
