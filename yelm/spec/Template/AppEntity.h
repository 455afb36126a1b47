// An Android application with its control and advertising data, as an application card shows it.
#pragma once

#include <memory>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/AndroidApp.h"
#include "yelm/spec/Template/AppAds.h"
#include "yelm/spec/Template/AppControl.h"

namespace yelm::Template {

// An application with its control and advertising data.
struct AppEntity : BoundPayload<AppEntity> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<AndroidApp> app;
    std::shared_ptr<AppControl> control;
    Optional<std::shared_ptr<AppAds>> ads;

    template <class V>
    void fields(V& v) {
        v.field("app", app);
        v.field("control", control);
        v.field("ads", ads);
    }
};

}  // namespace yelm::Template
