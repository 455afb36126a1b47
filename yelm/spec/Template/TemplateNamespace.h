// The Template namespace: the display cards the cloud sends, the events that go with them, and the value
// types from which cards of every display namespace are built.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Template {

inline const std::string NAMESPACE = "Template";

// The registry rows of this namespace (TemplatePayloads.cpp): it asks each group in turn.
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

// The rows of one header's registered classes, in catalogue order, each defined in the .cpp beside that
// header (ListCards.cpp for ListCards.h). Creating a class instantiates its whole tree of field lists, so
// each group compiles its own and a changed header rebuilds only its group.
bool createApplicationCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createAssistantCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createButtonCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createDisplayControlCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createGeneralCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createH5Cards(const std::string& name, std::shared_ptr<Payload>& out);
bool createKnowledgeCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createLanguageCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createLifeServiceCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createListCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createMediaCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createMusicCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createPanelCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createPersonCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createQabotCard(const std::string& name, std::shared_ptr<Payload>& out);
bool createSportsCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createWeatherCards(const std::string& name, std::shared_ptr<Payload>& out);
bool createWeatherV2(const std::string& name, std::shared_ptr<Payload>& out);
bool createWikiEvent(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Template
