/*
 * Creates two instructions and one context by wire name; RadioItem, nested inside one of them, has
 * no row.
 */
#include "yelm/spec/ChannelController/ChannelControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::ChannelController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<ChangeRadioChannel, ChangeTVChannel, TVChannelState>::create(name, out);
}

}  // namespace yelm::ChannelController
