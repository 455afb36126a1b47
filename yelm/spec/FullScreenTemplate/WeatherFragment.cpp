/*
 * Defines the field lists of the weather fragment types, each used for both reading and writing.
 * WeatherCards.h supplies the full Template::WeatherItem, which the header only declares. The
 * bodies are templates in a .cpp, so each needs its YELM_TEMPLATE_FIELDS line to be usable
 * elsewhere.
 */
#include "yelm/spec/FullScreenTemplate/WeatherFragment.h"

#include "yelm/spec/Template/TemplateFields.h"
#include "yelm/spec/Template/WeatherCards.h"

namespace yelm::FullScreenTemplate {

template <class V>
void WeatherAlert::fields(V& v) {
    v.field("title", title);
    v.field("icon", icon);
    v.field("detail", detail);
}
YELM_TEMPLATE_FIELDS(WeatherAlert);

template <class V>
void WeatherIndex::fields(V& v) {
    v.field("icon", icon);
    v.field("title", title);
    v.field("detail", detail);
}
YELM_TEMPLATE_FIELDS(WeatherIndex);

template <class V>
void WeatherFragmentData::fields(V& v) {
    // Must stay first to keep the read order: input without a type fails here, before any optional
    // part is read.
    v.field("type", type);
    v.field("title", title);
    v.field("single_day_weather", single_day_weather);
    v.field("multi_weather_items", multi_weather_items);
    v.field("alerts", alerts);
    v.field("indices", indices);
    v.field("offset", offset);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(WeatherFragmentData);

}  // namespace yelm::FullScreenTemplate
