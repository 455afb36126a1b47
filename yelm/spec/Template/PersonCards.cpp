/*
 * Creates the person-detail, disambiguation or search-list payload for a name through one
 * PayloadRows list.
 */
#include "yelm/spec/Template/PersonCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createPersonCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<PersonDetail, PersonDisambiguation, PersonSearchList>::create(name, out);
}

}  // namespace yelm::Template
