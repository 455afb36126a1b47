// The Common namespace holds only nested value types: it has no registry rows.
#pragma once

#include <string>

namespace yelm::Common {

inline const std::string NAMESPACE = "Common";

}  // namespace yelm::Common
