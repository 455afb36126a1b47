#include "yelm/spec/Dialog/DialogPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Dialog {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<CacheInstructions, DialogState, EnterTemporaryContinuousDialog, ExitContinuousDialog,
                       ExitMultipleTurn, Finish, JudgeFinish, MultipleTurnInProgress, Reject,
                       TurnOffContinuousDialog, TurnOnContinuousDialog>::create(name, out);
}

}  // namespace yelm::Dialog
