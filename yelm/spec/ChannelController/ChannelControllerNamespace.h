// The ChannelController namespace: orders to change the radio station or the TV channel, and the TV channel
// state.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::ChannelController {

inline const std::string NAMESPACE = "ChannelController";

// The registry rows of this namespace (ChannelControllerPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::ChannelController
