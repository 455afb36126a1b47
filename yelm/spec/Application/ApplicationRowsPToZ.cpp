#include "yelm/spec/Application/ApplicationPayloads.h"
#include "yelm/spec/Application/ApplicationRows.h"
#include "yelm/spec/PayloadRows.h"

namespace yelm::Application {

bool createPayloadFromPToZ(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<PersonEvent, PersonalState, QueryBonusAssistant, QuickAppState, RelayContent,
                       ReportRelayDevices, ResourceInfo, SetBonusAssistantProperty, Share, ShowBottomCapture,
                       SimulateClickState, SimulateClickV0, State, StopRelayContent, SwitchTimeFormat,
                       TaskState, Translation, Vibrate, VoiceWakeupState, WholeHousePlay>::create(name, out);
}

}  // namespace yelm::Application
