/*
 * Lists the classes of this namespace that can be created by name; nested types such as
 * H5Dictionary have no row, so asking for one returns false.
 */
#include "yelm/spec/FullScreenTemplate/FullScreenTemplatePayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::FullScreenTemplate {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Dialogue, Dictionaries, RecipeListItem, Suite, TranslationDialog>::create(name, out);
}

}  // namespace yelm::FullScreenTemplate
