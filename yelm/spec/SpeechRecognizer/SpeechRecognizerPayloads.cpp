#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::SpeechRecognizer {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Cancel, ExpectSpeech, ExtendSpeech, Recognize, RecognizeResult, RecognizeState,
                       RecognizeStreamFinished, RecognizeStreamStarted, RecognizeVoiceprint,
                       RegisterVoiceprint, StopCapture, VoiceprintIdle, VoiceprintRecognizeResult,
                       VoiceprintRegistrationResult, VoiceprintRegistrationStep>::create(name, out);
}

}  // namespace yelm::SpeechRecognizer
