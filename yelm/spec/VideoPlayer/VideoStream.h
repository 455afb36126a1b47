// The stream of a video; a video content provider embeds it too.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/FieldBinding.h"

namespace yelm::VideoPlayer {

struct VideoStream : BoundPayload<VideoStream> {
    static constexpr char LOG_TAG[] = "VideoPlayer";
    std::string url;
    bool authentication = false;
    Optional<int32_t> offset_in_ms;
    Optional<std::string> token;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("authentication", authentication);
        v.field("offset_in_ms", offset_in_ms);
        v.field("token", token);
    }
};

}  // namespace yelm::VideoPlayer
