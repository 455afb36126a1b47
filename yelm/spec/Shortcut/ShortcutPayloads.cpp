#include "yelm/spec/Shortcut/ShortcutPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Shortcut {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<GetCoverInfo, Skill>::create(name, out);
}

}  // namespace yelm::Shortcut
