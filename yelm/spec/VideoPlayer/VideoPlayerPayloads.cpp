#include "yelm/spec/VideoPlayer/VideoPlayerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::VideoPlayer {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<LaunchPlayApp, Play, PlayList, PlayMV, VideoPlaybackState>::create(name, out);
}

}  // namespace yelm::VideoPlayer
