// The audio stream of a play order; the channel controller's radio items and display template cards embed it
// too.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/FieldBinding.h"

namespace yelm::AudioPlayer {

struct Stream : BoundPayload<Stream> {
    static constexpr char LOG_TAG[] = "AudioPlayer";
    std::string url;
    bool authentication = false;
    int32_t offset_in_ms = 0;
    int32_t duration_in_ms = 0;
    Optional<bool> redirect;
    Optional<std::string> token;

    template <class V>
    void fields(V& v) {
        v.field("url", url);
        v.field("authentication", authentication);
        v.field("offset_in_ms", offset_in_ms);
        v.field("duration_in_ms", duration_in_ms);
        v.field("redirect", redirect);
        v.field("token", token);
    }
};

}  // namespace yelm::AudioPlayer
