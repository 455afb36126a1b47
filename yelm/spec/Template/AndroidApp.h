// An Android application as a card shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/AppVersion.h"
#include "yelm/spec/Template/Image.h"

namespace yelm::Template {

struct AndroidApp : BoundPayload<AndroidApp> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    std::string pkg_name;
    Optional<std::string> slogan;
    Optional<std::string> tag;
    std::shared_ptr<Image> icon;
    Optional<float> rating_score;
    Optional<int32_t> apk_size;
    Optional<std::shared_ptr<AppVersion>> version;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("pkg_name", pkg_name);
        v.field("slogan", slogan);
        v.field("tag", tag);
        v.field("icon", icon);
        v.field("rating_score", rating_score);
        v.field("apk_size", apk_size);
        v.field("version", version);
    }
};

}  // namespace yelm::Template
