// The header of an event: namespace, name and the id chosen by the code that builds the event.
#pragma once

#include <string>

#include "yelm/spec/MessageHeader.h"

namespace yelm {

class EventHeader : public MessageHeader {
  public:
    EventHeader(std::string ns, std::string name, std::string id);

    // "namespace", "name" and "id".
    bool toJson(Json::Value& out) const override;
    const std::string& getId() const { return mId; }

  private:
    std::string mId;
};

}  // namespace yelm
