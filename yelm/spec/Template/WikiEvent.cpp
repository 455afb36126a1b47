/*
 * Creates a WikiEvent object by name, through a PayloadRows table of one class.
 */
#include "yelm/spec/Template/WikiEvent.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createWikiEvent(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<WikiEvent>::create(name, out);
}

}  // namespace yelm::Template
