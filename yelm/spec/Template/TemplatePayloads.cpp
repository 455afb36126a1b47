#include "yelm/spec/Template/TemplateNamespace.h"

namespace yelm::Template {

// Names are unique across the groups, so asking them in turn finds what one catalogue-ordered list would.
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return createApplicationCards(name, out) || createAssistantCards(name, out) ||
           createButtonCards(name, out) || createDisplayControlCards(name, out) ||
           createGeneralCards(name, out) || createH5Cards(name, out) || createKnowledgeCards(name, out) ||
           createLanguageCards(name, out) || createLifeServiceCards(name, out) ||
           createListCards(name, out) || createMediaCards(name, out) || createMusicCards(name, out) ||
           createPanelCards(name, out) || createPersonCards(name, out) || createQabotCard(name, out) ||
           createSportsCards(name, out) || createWeatherCards(name, out) || createWeatherV2(name, out) ||
           createWikiEvent(name, out);
}

}  // namespace yelm::Template
