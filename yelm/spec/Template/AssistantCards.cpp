#include "yelm/spec/Template/AssistantCards.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createAssistantCards(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Alarm, CourseSchedule, Memo, Menstruation, Time, ToDo>::create(name, out);
}

}  // namespace yelm::Template
