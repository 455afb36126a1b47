// A context: a small message reporting client state, carried inside an event.
#pragma once

#include "yelm/spec/Message.h"
#include "yelm/spec/MessageHeader.h"

namespace yelm {

class Context : public Message<ContextHeader, ContextPayload> {
  public:
    using Message::Message;
};

}  // namespace yelm
