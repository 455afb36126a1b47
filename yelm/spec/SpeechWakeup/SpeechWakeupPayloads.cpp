#include "yelm/spec/SpeechWakeup/SpeechWakeupPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::SpeechWakeup {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Wakeup, WakeupStreamFinished>::create(name, out);
}

}  // namespace yelm::SpeechWakeup
