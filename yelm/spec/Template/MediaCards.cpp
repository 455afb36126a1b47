#include "yelm/spec/Template/MediaCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createMediaCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<PlayTTS, RichPicture, Stations, Videos>::create(name, out);
}

}  // namespace yelm::Template
