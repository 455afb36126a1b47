// The weather card and the value types that describe the weather of one date and place; the full-screen
// weather fragments hold WeatherItem too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"

namespace yelm::Template {

// Weather condition codes.
struct WeatherCode : BoundPayload<WeatherCode> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> current;
    Optional<std::string> from;
    Optional<std::string> to;

    template <class V>
    void fields(V& v) {
        v.field("current", current);
        v.field("from", from);
        v.field("to", to);
    }
};

// A described value of the wind with its course over the period: the direction and the speed are two
// classes of this one layout.
template <class Self>
struct WeatherWindValue : BoundPayload<Self> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    Optional<std::string> current;
    Optional<std::string> from;
    Optional<std::string> to;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("current", current);
        v.field("from", from);
        v.field("to", to);
    }
};

struct WeatherWindDirection : WeatherWindValue<WeatherWindDirection> {};
struct WeatherWindSpeed : WeatherWindValue<WeatherWindSpeed> {};

// The wind.
struct WeatherWind : BoundPayload<WeatherWind> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<WeatherWindDirection>> direction;
    Optional<std::shared_ptr<WeatherWindSpeed>> speed;

    template <class V>
    void fields(V& v) {
        v.field("direction", direction);
        v.field("speed", speed);
    }
};

// The weather of one date at one place.
struct WeatherItem : BoundPayload<WeatherItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string date;
    Optional<std::string> aqi;  // air quality index, as text
    std::string location;
    Optional<std::string> current_temperature;
    Optional<std::string> high_temperature;
    Optional<std::string> low_temperature;
    Optional<std::shared_ptr<Image>> icon;
    Optional<std::shared_ptr<WeatherCode>> weather_code;
    Optional<std::shared_ptr<WeatherWind>> wind;

    template <class V>
    void fields(V& v) {
        v.field("date", date);
        v.field("aqi", aqi);
        v.field("location", location);
        v.field("current_temperature", current_temperature);
        v.field("high_temperature", high_temperature);
        v.field("low_temperature", low_temperature);
        v.field("icon", icon);
        v.field("weather_code", weather_code);
        v.field("wind", wind);
    }
};

// "Template.Weather", an instruction: a weather card with a list of weather items.
struct Weather : BoundPayload<Weather, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Weather");
    std::vector<std::shared_ptr<WeatherItem>> weather;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v) {
        v.field("weather", weather);
        v.field("skill_icon", skill_icon);
        v.field("launcher", launcher);
        v.field("background", background);
        v.field("display", display);
    }
};

}  // namespace yelm::Template
