// An image given by one or more sources; embedded by display cards and by many payloads of other namespaces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"

namespace yelm::Template {

struct ImageSource : BoundPayload<ImageSource> {
    static constexpr char LOG_TAG[] = "Template";
    std::string url;
    Optional<int32_t> id;
    Optional<std::string> bg_url;
    Optional<std::string> size;  // a text, not a number
    Optional<int32_t> width;
    Optional<int32_t> height;
    Optional<bool> authentication;
    Optional<std::string> token;
    Optional<std::string> md5;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("id", id);
        v.field("bg_url", bg_url);
        v.field("size", size);
        v.field("width", width);
        v.field("height", height);
        v.field("authentication", authentication);
        v.field("token", token);
        v.field("md5", md5);
    }
};

struct Image : BoundPayload<Image> {
    static constexpr char LOG_TAG[] = "Template";
    std::string description;
    std::vector<std::shared_ptr<ImageSource>> sources;

    template <class V>
    void fields(V& v) {
        v.field("description", description);
        v.field("sources", sources);
    }
};

}  // namespace yelm::Template
