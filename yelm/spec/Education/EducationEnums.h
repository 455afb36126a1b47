// Enumerations of the Education namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Education {

// No UNKNOWN: any other text is FAIL.
YELM_ENUM(SearchAccuracy, searchAccuracy, "FAIL", "ACCURATE", "FUZZY", "FALLDOWN", "RECOMMEND")
YELM_ENUM(VipType, vipType, "UNKNOWN", "PRIMARY", "JUNIOR", "HIGH")

}  // namespace yelm::Education
