#include "yelm/spec/Application/ApplicationNamespace.h"
#include "yelm/spec/Application/ApplicationRows.h"

namespace yelm::Application {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return createPayloadFromAToO(name, out) || createPayloadFromPToZ(name, out);
}

}  // namespace yelm::Application
