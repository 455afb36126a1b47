#include "yelm/spec/Suggestion/SuggestionPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Suggestion {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<FetchContextSuggestions, RichSkillSuggestion, RichSkillSuggestionInfo,
                       ShowContextSuggestions, UploadExposeQueries>::create(name, out);
}

}  // namespace yelm::Suggestion
