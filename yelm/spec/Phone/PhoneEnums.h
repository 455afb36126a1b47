// Enumerations of the Phone namespace. Value 0 is the fallback of every other text; CallMode has no
// "UNKNOWN", so other texts read as "DEFAULT".
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Phone {

YELM_ENUM(CardType, cardType, "UNKNOWN", "DEFAULT", "CARD_ONE", "CARD_TWO", "SIM_CARD")
YELM_ENUM(CallType, callType, "UNKNOWN", "RECENT_MISSED_CALL", "RECENT_ANSWERED_CALL", "RECENT_OUTGOING_CALL",
          "RECENT_ALL_CALL", "RECENT_INCOMING_CALL")
YELM_ENUM(CallMode, callMode, "DEFAULT", "VOICE", "VIDEO", "HANDS_FREE")
YELM_ENUM(ClickPurpose, clickPurpose, "UNKNOWN", "MAKE_CALL", "CONTACT_DETAIL", "ACTIVE_CARD")
YELM_ENUM(NameType, nameType, "UNKNOWN", "NORMAL", "DIGIT", "FAMOUS", "RELATIVE", "YELLOW_PAGE")
YELM_ENUM(ContactCategory, contactCategory, "UNKNOWN", "APP", "WATCH", "TV")

}  // namespace yelm::Phone
