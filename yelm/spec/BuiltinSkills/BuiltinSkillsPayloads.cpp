/*
 * Creates the two contexts of this namespace from their wire names; a payload class has to be
 * listed in PayloadRows to be found.
 */
#include "yelm/spec/BuiltinSkills/BuiltinSkillsPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::BuiltinSkills {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<PreferredSkills, TranslationSettings>::create(name, out);
}

}  // namespace yelm::BuiltinSkills
