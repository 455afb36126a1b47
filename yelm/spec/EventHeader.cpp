#include "yelm/spec/EventHeader.h"

#include <utility>

namespace yelm {

EventHeader::EventHeader(std::string ns, std::string name, std::string id)
    : MessageHeader(std::move(ns), std::move(name)), mId(std::move(id)) {}

bool EventHeader::toJson(Json::Value& out) const {
    if (!MessageHeader::toJson(out)) {
        return false;
    }
    out["id"] = mId;
    return true;
}

}  // namespace yelm
