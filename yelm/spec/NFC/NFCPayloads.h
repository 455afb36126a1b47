// The payload classes of the NFC namespace: NFC switched on or off for one kind of card.
#pragma once

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/NFC/NFCNamespace.h"

namespace yelm::NFC {

// No "UNKNOWN": any other text reads as "BANK".
YELM_ENUM(CardType, cardType, "BANK", "TRAFFIC", "ACCESS", "DEFAULT")

// TurnOn and TurnOff share this layout.
template <class Self>
struct CardSwitch : BoundPayload<Self, InstructionPayload> {
    CardType card{};

    template <class V>
    void fields(V& v) {
        v.field("card", card);
    }
};

struct TurnOff : CardSwitch<TurnOff> {
    YELM_PAYLOAD_NAMES("NFC", "TurnOff");
};
struct TurnOn : CardSwitch<TurnOn> {
    YELM_PAYLOAD_NAMES("NFC", "TurnOn");
};

}  // namespace yelm::NFC
