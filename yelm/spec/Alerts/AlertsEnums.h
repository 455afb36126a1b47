// Enumerations of the Alerts namespace. AlertType, Circle, Status and ExamItemType are also used by the
// display template's alarm card.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Alerts {

YELM_ENUM(AlertType, alertType, "UNKNOWN", "ALARM", "REMINDER", "TIMER", "BIRTHDAY", "ANNIVERSARY")
YELM_ENUM(Circle, circle, "UNKNOWN", "ONCE", "EVERYDAY", "WORKDAY", "MONDAY_TO_FRIDAY", "HOLIDAY", "WEEKEND",
          "WEEKLY", "MONTHLY", "YEARLY")
YELM_ENUM(Status, status, "UNKNOWN", "OFF", "ON", "SUSPEND")
YELM_ENUM(Operation, operation, "UNKNOWN", "OPEN", "CLOSE", "PAUSE", "PROCEED", "QUERY", "DELETE")
YELM_ENUM(FilterType, filterType, "UNKNOWN", "RECENTLY_SET", "RECENTLY_CALL", "ON_STATUS", "OFF_STATUS")
YELM_ENUM(TimeType, timeType, "UNKNOWN", "DATETIME", "DURATION", "OFFSET", "INDETER_DATETIME")
// No UNKNOWN: any other text is GREGORIAN.
YELM_ENUM(DateType, dateType, "GREGORIAN", "LUNAR")
YELM_ENUM(RemindType, remindType, "UNKNOWN", "PUSH", "ALARM")
YELM_ENUM(ExamItemType, examItemType, "UNKNOWN", "SIGN_UP", "PRINT_ADMISSION_CARD", "EXAM", "QUERY_SCORE")

}  // namespace yelm::Alerts
