// The base of every protocol payload and nested value type, the three payload kinds, and the shared one-line
// helpers that payload code hands around as function pointers.
//
// A payload is filled completely by one thread (by fromJson or by the code that builds it) before it is
// shared; afterwards it is only read, so it carries no lock.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace yelm {

class Payload {
  public:
    virtual ~Payload() = default;
    // Fills the fields from a JSON object; false refuses it. Never throws on any JSON input.
    virtual bool fromJson(const Json::Value& in) = 0;
    // Replaces out by a JSON object holding the fields; false when a required nested object is missing.
    virtual bool toJson(Json::Value& out) const = 0;
    // fromJson for a caller that gives in up, as the parsers do with the document they have just parsed: raw
    // JSON values are moved out of in instead of copied. The result and the fields are those of fromJson.
    virtual bool fromJsonTaking(Json::Value& in) { return fromJson(in); }
};

// Client to cloud, carried by an Event.
class EventPayload : public Payload {};
// Cloud to client, carried by an Instruction.
class InstructionPayload : public Payload {};
// Client state, carried by a Context inside an event.
class ContextPayload : public Payload {};

inline bool returnTrue() {
    return true;
}
inline bool returnFalse() {
    return false;
}
inline std::string returnEmptyString() {
    return std::string();
}
inline void doNothing() {}
// The text-to-value converter of single-literal enumerations: every text reads as the one literal.
inline int32_t returnZero(const std::string& /*text*/) {
    return 0;
}

}  // namespace yelm
