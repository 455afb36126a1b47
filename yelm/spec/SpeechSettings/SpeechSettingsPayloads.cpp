/*
 * Creates this namespace's payloads by name; a class missing from the PayloadRows list cannot be
 * created here.
 */
#include "yelm/spec/SpeechSettings/SpeechSettingsPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::SpeechSettings {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<OperatedQuery, SetLanguage, UnsupportedLanguage>::create(name, out);
}

}  // namespace yelm::SpeechSettings
