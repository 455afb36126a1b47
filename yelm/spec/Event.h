// An event: a message from the client to the cloud, with the contexts that travel along with it.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "yelm/spec/Context.h"
#include "yelm/spec/EventHeader.h"
#include "yelm/spec/Message.h"

namespace yelm {

class Event : public Message<EventHeader, EventPayload> {
  public:
    using Message::Message;

    // "header", "payload", and "context" (an array in list order) only when there are contexts. A context
    // that cannot be rendered contributes what it wrote and does not fail the event.
    bool toJson(Json::Value& out) const override;

    // Contexts are added right after construction, before the event is rendered or shared.
    void addContext(std::shared_ptr<Context> context) { mContexts.push_back(std::move(context)); }
    const std::vector<std::shared_ptr<Context>>& getContexts() const { return mContexts; }

  private:
    std::vector<std::shared_ptr<Context>> mContexts;
};

}  // namespace yelm
