#include "yelm/spec/Template/ApplicationCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createApplicationCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AIShortcut, Application, Attachment, Message>::create(name, out);
}

}  // namespace yelm::Template
