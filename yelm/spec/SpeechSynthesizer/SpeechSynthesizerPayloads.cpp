/*
 * Creates this namespace's payloads by name; a class missing from the PayloadRows list cannot be
 * created here.
 */
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::SpeechSynthesizer {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<FinishSpeakStream, Speak, Synthesize>::create(name, out);
}

}  // namespace yelm::SpeechSynthesizer
