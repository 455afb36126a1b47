/*
 * Offers a payload name to PayloadRows over the seven Memo classes; a class left out of that list
 * cannot be created by name here.
 */
#include "yelm/spec/Memo/MemoPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Memo {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<CreateResponse, Delete, DeleteResponse, GetMore, MultipleTurnFinished,
                       MultipleTurnStarted, StartMultipleTurn>::create(name, out);
}

}  // namespace yelm::Memo
