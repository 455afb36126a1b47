// An instruction: a message from the cloud to the client.
#pragma once

#include "yelm/spec/InstructionHeader.h"
#include "yelm/spec/Message.h"

namespace yelm {

class Instruction : public Message<InstructionHeader, InstructionPayload> {
  public:
    using Message::Message;
};

}  // namespace yelm
