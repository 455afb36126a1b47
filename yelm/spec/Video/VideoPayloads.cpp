#include "yelm/spec/Video/VideoPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Video {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<CurrentPageState, Disambiguation, DisplayDetails, SearchHistory, SearchTagsReset,
                       ShowDetailPage, ShowSearchPage, VideoRecgV0>::create(name, out);
}

}  // namespace yelm::Video
