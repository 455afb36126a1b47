/*
 * Creates the three instructions by wire name; ResourceOrder, the layout that two of them share,
 * has no row.
 */
#include "yelm/spec/ContentResources/ContentResourcesPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::ContentResources {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Play, Subscribe, UnSubscribe>::create(name, out);
}

}  // namespace yelm::ContentResources
