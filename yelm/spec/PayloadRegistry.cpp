#include "yelm/spec/PayloadRegistry.h"

// Generated: includes each namespace's NSNamespace.h and defines YELM_SPEC_NAMESPACE_ROWS.
#include "yelm/spec/PayloadNamespaceTable.inc"

namespace yelm {
namespace {

struct NamespaceRow {
    const std::string* ns;
    bool (*create)(const std::string& name, std::shared_ptr<Payload>& out);
};

// Addresses only: constant-initialised, so the table is usable before any constructor runs.
const NamespaceRow kNamespaceRows[] = {YELM_SPEC_NAMESPACE_ROWS};

}  // namespace

bool createPayload(const std::string& ns, const std::string& name, std::shared_ptr<Payload>& out) {
    for (const NamespaceRow& row : kNamespaceRows) {
        if (ns == *row.ns) {
            return row.create(name, out);  // no other namespace is tried
        }
    }
    return false;
}

}  // namespace yelm
