#include "yelm/spec/Template/WeatherV2.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void WeatherV2::fields(V& v) {
    v.field("location", location);
    v.field("weather", weather);
    v.field("skill_icon", skill_icon);
    v.field("launcher", launcher);
    v.field("background", background);
    v.field("display", display);
    v.field("daylight", daylight);
}
YELM_TEMPLATE_FIELDS(WeatherV2);

}  // namespace yelm::Template
