// The Memo namespace: the cloud's answers about memos and the device's memo reports.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Memo {

inline const std::string NAMESPACE = "Memo";

// The registry rows of this namespace (MemoPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Memo
