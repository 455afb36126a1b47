#include "yelm/spec/Template/KnowledgeCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createKnowledgeCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AncientPoem, Calculator, Knowledge, KnowledgeInfo, OralExamination,
                       ResolveWords>::create(name, out);
}

}  // namespace yelm::Template
