#include "yelm/spec/WeChat/WeChatPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::WeChat {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Cancel, ReadMessage, SendLocation, SendMessage, SendPhoto, SendVoiceMessage>::create(
        name, out);
}

}  // namespace yelm::WeChat
