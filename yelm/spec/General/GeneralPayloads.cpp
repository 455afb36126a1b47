#include "yelm/spec/General/GeneralPayloads.h"

#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/PayloadRows.h"

namespace yelm::General {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<CacheResource, ContextUpdate, DeviceStateReport, Experiment, FetchDeviceState,
                       FetchResource, ModeOp, PickDevice, Push, QueryClientStatus, RenewSession, RequestState,
                       SetClientTracker, Success, SwitchTone, ThirdPartyWakeupState,
                       UpdateGlobalContexts>::create(name, out);
}

bool readContextItems(Optional<std::vector<std::shared_ptr<Context>>>& items, const Json::Value& json) {
    if (json.isNull()) {
        return true;
    }
    items.emplace(std::vector<std::shared_ptr<Context>>());
    if (!json.isArray()) {
        return false;
    }
    std::vector<std::shared_ptr<Context>>& list = items.value();
    list.resize(json.size());
    auto entry = list.begin();
    for (const Json::Value& element : json) {
        if (element.isNull()) {
            list.clear();
            return false;
        }
        buildContextFromJson(element, *entry);  // a context that does not build leaves its entry empty
        ++entry;
    }
    return true;
}

bool writeContextItems(const Optional<std::vector<std::shared_ptr<Context>>>& items, Json::Value& out) {
    if (!items.hasValue()) {
        return true;
    }
    out = Json::Value(Json::arrayValue);
    for (const std::shared_ptr<Context>& context : items.value()) {
        Json::Value& slot = out.append(Json::Value());
        if (context) {
            context->toJson(slot);  // a context that cannot be written keeps what it wrote
        }
    }
    return true;
}

}  // namespace yelm::General
