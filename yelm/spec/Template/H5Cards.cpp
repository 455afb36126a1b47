#include "yelm/spec/Template/H5Cards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createH5Cards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<H5Page, H5RefreshCard>::create(name, out);
}

}  // namespace yelm::Template
