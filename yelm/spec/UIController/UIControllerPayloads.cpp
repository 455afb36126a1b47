#include "yelm/spec/UIController/UIControllerPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::UIController {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AuthorizationUpdated, Bookmark, CommonEdit, EndScreenProjection, InputImages,
                       InputText, Interaction, InteractionEntityInfo, InteractionInfo, Navigate, ReplyEmail,
                       Screenshot, SearchEmail, SearchFile, SendEmail, SetUIProperties, StartScreenProjection,
                       State>::create(name, out);
}

}  // namespace yelm::UIController
