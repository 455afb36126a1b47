#include "yelm/spec/Phone/PhonePayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Phone {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<DialBack, HangUp, LocalCallingData, MakeCall, PickUp, Redial, SetNickname,
                       ShowContacts>::create(name, out);
}

}  // namespace yelm::Phone
