// The payload classes of the WeChat namespace, all instructions. (The protocol also names
// "WeChat.UpdateLocal", which has no payload class and is not registered.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/WeChat/WeChatNamespace.h"

namespace yelm::WeChat {

struct Cancel : BoundPayload<Cancel, InstructionPayload> {
    YELM_PAYLOAD_NAMES("WeChat", "Cancel");
};

struct ReadMessage : BoundPayload<ReadMessage, InstructionPayload> {
    YELM_PAYLOAD_NAMES("WeChat", "ReadMessage");
    std::vector<std::string> contacts;
    int32_t number = 0;

    template <class V>
    void fields(V& v) {
        v.field("contacts", contacts);
        v.field("number", number);
    }
};

// SendLocation and SendPhoto share this layout.
template <class Self>
struct ContactsOrder : BoundPayload<Self, InstructionPayload> {
    std::vector<std::string> contacts;

    template <class V>
    void fields(V& v) {
        v.field("contacts", contacts);
    }
};

// SendMessage and SendVoiceMessage share this layout.
template <class Self>
struct TextOrder : BoundPayload<Self, InstructionPayload> {
    std::vector<std::string> contacts;
    Optional<std::string> text;

    template <class V>
    void fields(V& v) {
        v.field("contacts", contacts);
        v.field("text", text);
    }
};

struct SendLocation : ContactsOrder<SendLocation> {
    YELM_PAYLOAD_NAMES("WeChat", "SendLocation");
};

struct SendMessage : TextOrder<SendMessage> {
    YELM_PAYLOAD_NAMES("WeChat", "SendMessage");
};

struct SendPhoto : ContactsOrder<SendPhoto> {
    YELM_PAYLOAD_NAMES("WeChat", "SendPhoto");
};

struct SendVoiceMessage : TextOrder<SendVoiceMessage> {
    YELM_PAYLOAD_NAMES("WeChat", "SendVoiceMessage");
};

}  // namespace yelm::WeChat
