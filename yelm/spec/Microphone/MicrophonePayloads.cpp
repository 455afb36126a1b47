/*
 * Creates a Microphone payload from its name, with TurnOff and TurnOn as the choices.
 */
#include "yelm/spec/Microphone/MicrophonePayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Microphone {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<TurnOff, TurnOn>::create(name, out);
}

}  // namespace yelm::Microphone
