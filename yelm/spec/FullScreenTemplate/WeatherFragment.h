// The fragments of a full-screen weather page; also the elements of the Template weather card's "weather"
// list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/Title.h"

// Declared only: the weather card that holds these fragments is declared beside Template::WeatherItem, so
// this header must not include that one. The field lists are defined in WeatherFragment.cpp.
namespace yelm::Template {
struct WeatherItem;
}

namespace yelm::FullScreenTemplate {

YELM_ENUM(WeatherFragmentType, weatherFragmentType, "DAY", "FORECAST_DAILY", "CURRENT_HORIZONTAL",
          "CURRENT_VERTICAL", "WEEKEND", "FORECAST_HOURLY", "ALERTS", "INDICES")

// One weather warning.
struct WeatherAlert : BoundPayload<WeatherAlert> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    std::shared_ptr<Template::Title> title;
    Optional<std::shared_ptr<Template::Image>> icon;
    Optional<std::string> detail;

    template <class V>
    void fields(V& v);
};

// One living index (clothing, sun, ...).
struct WeatherIndex : BoundPayload<WeatherIndex> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    Optional<std::shared_ptr<Template::Image>> icon;
    Optional<std::shared_ptr<Template::Title>> title;
    Optional<std::string> detail;

    template <class V>
    void fields(V& v);
};

// One fragment of a weather page: "type" says which of the optional parts it fills.
struct WeatherFragmentData : BoundPayload<WeatherFragmentData> {
    static constexpr char LOG_TAG[] = "FullScreenTemplate";
    WeatherFragmentType type{};
    Optional<std::shared_ptr<Template::Title>> title;
    Optional<std::shared_ptr<Template::WeatherItem>> single_day_weather;
    Optional<std::vector<std::shared_ptr<Template::WeatherItem>>> multi_weather_items;
    Optional<std::vector<std::shared_ptr<WeatherAlert>>> alerts;
    Optional<std::vector<std::shared_ptr<WeatherIndex>>> indices;
    Optional<int32_t> offset;
    Optional<std::shared_ptr<Template::Launcher>> launcher;

    template <class V>
    void fields(V& v);
};

}  // namespace yelm::FullScreenTemplate
