// Enumerations of the Dialog namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Dialog {

// Single literal: its field reads through returnZero.
YELM_ENUM(JudgeFinishSource, judgeFinishSource, "NEARBY_AWAKE")

}  // namespace yelm::Dialog
