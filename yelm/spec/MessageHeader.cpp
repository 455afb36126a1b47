/*
 * Holds a message's namespace and name, and writes them to JSON or joins them with a dot.
 */
#include "yelm/spec/MessageHeader.h"

#include <utility>

namespace yelm {

MessageHeader::MessageHeader(std::string ns, std::string name)
    : mNamespace(std::move(ns)), mName(std::move(name)) {}

bool MessageHeader::toJson(Json::Value& out) const {
    if (!out.isNull() && !out.isObject()) {  // member lookups on other types throw
        return false;
    }
    // Assigning a member turns a null value into an object.
    out["namespace"] = mNamespace;
    out["name"] = mName;
    return true;
}

std::string MessageHeader::getFullName() const {
    return mNamespace + "." + mName;
}

}  // namespace yelm
