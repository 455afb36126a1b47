#include "yelm/spec/AutoController/AutoControllerCabinPayloads.h"
#include "yelm/spec/AutoController/AutoControllerComponentPayloads.h"
#include "yelm/spec/PayloadRows.h"

namespace yelm::AutoController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AdjustACTemperature, AdjustACWindSpeed, AdjustBrightness, AdjustHeight, AdjustSeat,
                       AdjustSeatTemperature, AdjustSeatWindSpeed, AdjustSunroofStepless, AdjustSunshade,
                       AdjustWindow, AdjustWiperSpeed, ControlAmbientLight, Downdip, ExecuteCameraDirective,
                       ExecuteDRDirective, Fold, QueryAirCleaner, QueryEndurance, QueryVehicleCondition,
                       RotateScreen, SetACMode, SetACTemperature, SetACWindSpeed, SetAirCleanerMode,
                       SetBrightness, SetColor, SetDrivingMode, SetEnergyRecoveryLevel, SetHeight,
                       SetScreenMode, SetSeat, SetSeatMode, SetSeatTemperature, SetSeatWindSpeed,
                       SetSteeringMode, SetSunroofStepless, SetSunshade, SetWindow, SetWiperMode,
                       SetWiperSpeed, Stop, SwitchACMode, TurnOff, TurnOn, TurnUp>::create(name, out);
}

}  // namespace yelm::AutoController
