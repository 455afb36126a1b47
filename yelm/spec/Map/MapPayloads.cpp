#include "yelm/spec/Map/MapPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Map {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AddMidPoi, AmbiguousPlaces, BackToNavigation, ExecuteDirective, ModifyUsualAddress,
                       PlanRoute, QueryTrafficCondition, RawPlanRoute, RefreshBuslines, RefreshBuslinesInfo,
                       SearchAlong, SetBroadcastMode, SetMapMode, SetPreference, ShowTips, TurnOff, TurnOn,
                       ZoomIn, ZoomOut>::create(name, out);
}

}  // namespace yelm::Map
