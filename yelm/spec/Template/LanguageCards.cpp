#include "yelm/spec/Template/LanguageCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createLanguageCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<ForeignDictionary, Translation, WordsInfo>::create(name, out);
}

}  // namespace yelm::Template
