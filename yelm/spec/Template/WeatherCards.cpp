#include "yelm/spec/Template/WeatherCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void WeatherCode::fields(V& v) {
    v.field("current", current);
    v.field("from", from);
    v.field("to", to);
}
YELM_TEMPLATE_FIELDS(WeatherCode);

template <class Self>
template <class V>
void WeatherWindValue<Self>::fields(V& v) {
    v.field("text", text);
    v.field("current", current);
    v.field("from", from);
    v.field("to", to);
}
YELM_TEMPLATE_FIELDS(WeatherWindValue<WeatherWindDirection>);
YELM_TEMPLATE_FIELDS(WeatherWindValue<WeatherWindSpeed>);

template <class V>
void WeatherWind::fields(V& v) {
    v.field("direction", direction);
    v.field("speed", speed);
}
YELM_TEMPLATE_FIELDS(WeatherWind);

template <class V>
void WeatherItem::fields(V& v) {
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
YELM_TEMPLATE_FIELDS(WeatherItem);

template <class V>
void Weather::fields(V& v) {
    v.field("weather", weather);
    v.field("skill_icon", skill_icon);
    v.field("launcher", launcher);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(Weather);

}  // namespace yelm::Template
