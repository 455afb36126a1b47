// Namespaces of the protocol that have no payload class of their own; the registry answers every name in them
// false. (Common, which holds only nested value types, has its constant in Common/CommonNamespace.h.)
#pragma once

#include <string>

namespace yelm {
namespace Experiments {
inline const std::string NAMESPACE = "Experiments";
}
namespace TrackLogV3 {
inline const std::string NAMESPACE = "TrackLogV3";
}
}  // namespace yelm
