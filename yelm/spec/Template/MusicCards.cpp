/*
 * Creates the music or play-info payload for a name through one PayloadRows list.
 */
#include "yelm/spec/Template/MusicCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createMusicCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Music, PlayInfo>::create(name, out);
}

}  // namespace yelm::Template
