// The Video namespace: the cloud's video search results and page orders, and the device's reports about the
// video page it shows.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Video {

inline const std::string NAMESPACE = "Video";

// The registry rows of this namespace (VideoPayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Video
