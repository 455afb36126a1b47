/*
 * Creates a MultiModal payload from its name, with the row list deciding which names exist; a
 * class left out cannot be created here.
 */
#include "yelm/spec/MultiModal/MultiModalPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::MultiModal {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<ExecutionResult, EyeContactRecognizeResult, ImageStreamFinished, ImageStreamStarted,
                       Switch, VisionRecognizeAggregateResult, VisionRecognizeFinished, VisionRecognizeResult,
                       VisionRecognizeStarted>::create(name, out);
}

}  // namespace yelm::MultiModal
