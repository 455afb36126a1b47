#include "yelm/spec/Speaker/SpeakerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Speaker {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AdjustVolume, SetAIVolume, SetMute, SetVolume>::create(name, out);
}

}  // namespace yelm::Speaker
