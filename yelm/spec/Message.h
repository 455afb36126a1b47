// The base of the three message classes: a header, a payload and the message's rendered text, cached once
// made.
//
// A message is created as a shared object, filled (an event's contexts) and rendered on one thread before it
// is shared; afterwards other threads only read it. The cache is set without a lock, so toJsonString is not
// to be called concurrently on a message that has not been rendered yet.
#pragma once

#include <json/json.h>

#include <memory>
#include <string>
#include <utility>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/Payload.h"

namespace yelm {

// HeaderT is the message's header class. PayloadKind is the kind of payload the engine's own messages carry;
// a message parsed from text may hold any registered class, so the payload is used only as a Payload.
template <class HeaderT, class PayloadKind>
class Message {
  public:
    using Header = HeaderT;
    using Kind = PayloadKind;

    // Both pointers are non-null in every message the builders make; the operations rely on it.
    Message(std::shared_ptr<HeaderT> header, std::shared_ptr<Payload> payload)
        : mHeader(std::move(header)), mPayload(std::move(payload)) {}
    virtual ~Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    // The header into "header", then the payload into "payload"; the payload's result is the result. out must
    // be null or an object.
    virtual bool toJson(Json::Value& out) const {
        if (!out.isNull() && !out.isObject()) {
            return false;
        }
        if (!mHeader->toJson(out["header"])) {
            return false;
        }
        return mPayload->toJson(out["payload"]);
    }

    // The compact text of the message, rendered on the first call that succeeds and cached for good (later
    // changes to the header or payload objects do not reach it). Null while the message cannot be rendered.
    const std::shared_ptr<std::string>& toJsonString() {
        if (mCachedText) {
            return mCachedText;
        }
        Json::Value json;
        std::string text;
        if (toJson(json) && TextUtils::json2text(json, text)) {
            mCachedText = std::make_shared<std::string>(std::move(text));
        }
        return mCachedText;
    }

    const std::shared_ptr<HeaderT>& getHeader() const { return mHeader; }
    const std::shared_ptr<Payload>& getPayload() const { return mPayload; }

  private:
    // Released in reverse order: the cached text, the payload, the header.
    std::shared_ptr<HeaderT> mHeader;
    std::shared_ptr<Payload> mPayload;
    std::shared_ptr<std::string> mCachedText;
};

}  // namespace yelm
