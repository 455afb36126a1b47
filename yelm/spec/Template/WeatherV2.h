// The weather card built from full-screen weather fragments.
#pragma once

#include <memory>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/FullScreenTemplate/WeatherFragment.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

// "Template.WeatherV2", an instruction: a weather card built from full-screen weather fragments.
struct WeatherV2 : BoundPayload<WeatherV2, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "WeatherV2");
    // A Title with two texts, unlike the plain text location of WeatherItem.
    std::shared_ptr<Title> location;
    // Entries are WeatherFragmentData, not the WeatherItem that the Weather card lists.
    std::vector<std::shared_ptr<FullScreenTemplate::WeatherFragmentData>> weather;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    // Optional, so that a payload without the key stays distinct from one that says false.
    Optional<bool> daylight;

    template <class V>
    void fields(V& v) {
        // Visited first, and required: a new object fails toJson here with {"location":null},
        // before weather and skill_icon are written. Moving this call changes that partial output.
        v.field("location", location);
        v.field("weather", weather);
        v.field("skill_icon", skill_icon);
        v.field("launcher", launcher);
        v.field("background", background);
        v.field("display", display);
        v.field("daylight", daylight);
    }
};

}  // namespace yelm::Template
