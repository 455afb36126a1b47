#include "yelm/spec/Education/EducationPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Education {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<EduCurrentPageState, EduSearchTagsReset, EduShowSearchPage>::create(name, out);
}

}  // namespace yelm::Education
