// The WeChat namespace: orders to read and send messages through the messaging application.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::WeChat {

inline const std::string NAMESPACE = "WeChat";

// The registry rows of this namespace (WeChatPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::WeChat
