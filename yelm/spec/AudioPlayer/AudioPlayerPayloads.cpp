#include "yelm/spec/AudioPlayer/AudioPlayerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::AudioPlayer {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AddToFavorites, CancelFromFavorites, Play, PlayApp, PlayFavorites, PlaybackState,
                       PlaybackTrack>::create(name, out);
}

}  // namespace yelm::AudioPlayer
