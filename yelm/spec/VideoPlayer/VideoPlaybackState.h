// The video player's playback state. General.DeviceStateReport embeds it too, so it stands apart from the
// play orders and their value types.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/VideoPlayer/VideoPlayerEnums.h"
#include "yelm/spec/VideoPlayer/VideoPlayerNamespace.h"

namespace yelm::VideoPlayer {

// Also the "video_player_state" of General.DeviceStateReport.
struct VideoPlaybackState : BoundPayload<VideoPlaybackState, ContextPayload> {
    YELM_PAYLOAD_NAMES("VideoPlayer", "VideoPlaybackState");
    PlaybackStatus status{};

    template <class V>
    void fields(V& v) {
        v.field("status", status);
    }
};

}  // namespace yelm::VideoPlayer
