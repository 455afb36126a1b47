#include "yelm/spec/Scene/ScenePayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Scene {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Enter>::create(name, out);
}

}  // namespace yelm::Scene
