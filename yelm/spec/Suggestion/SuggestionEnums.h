// Enumerations of the Suggestion namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Suggestion {

YELM_ENUM(SuggestQueryType, suggestQueryType, "UNKNOWN", "PRIMARY_INTENTION", "MULTI_INTENTION",
          "SUGGEST_QUERY", "REWRITE_QUERY", "THIRD_PARTY", "COMPLETE_QUERY", "COMMERCIAL")
YELM_ENUM(UITemplate, uiTemplate, "UNKNOWN", "NORMAL", "BIG_CARD")

}  // namespace yelm::Suggestion
