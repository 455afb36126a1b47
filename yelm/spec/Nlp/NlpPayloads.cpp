#include "yelm/spec/Nlp/NlpPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Nlp {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AuxiliaryIntention, ConstructRequest, EventACK, FinishAnswer, LoadMore,
                       PostBackRequest, Request, StartAnswer>::create(name, out);
}

}  // namespace yelm::Nlp
