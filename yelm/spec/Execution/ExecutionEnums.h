// Enumerations of the Execution namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Execution {

YELM_ENUM(Behavior, behavior, "CONCURRENT", "WAIT_PREVIOUS_FINISH", "REPLACE_ALL", "INSERT_FRONT")
// Single literal: its field reads through returnZero.
YELM_ENUM(GroupCategory, groupCategory, "CONCURRENT")
YELM_ENUM(DisabledType, disabledType, "UNKNOWN", "NLP", "TTS")

}  // namespace yelm::Execution
