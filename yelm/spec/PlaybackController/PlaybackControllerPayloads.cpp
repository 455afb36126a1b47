#include "yelm/spec/PlaybackController/PlaybackControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::PlaybackController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<CancelStopAfter, ContinuePlaying, DeletePlayingHistory, FastForward, Next, Pause, Play,
                       Prev, Rewind, Seek, SetAudioSource, SetProperty, SkipEnd, SkipStart, StartOver, Stop,
                       StopAfter>::create(name, out);
}

}  // namespace yelm::PlaybackController
