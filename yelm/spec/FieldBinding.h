// One binding for every payload class: a class lists its fields once, and that list drives both fromJson and
// toJson. yelm/spec/README.md shows how to add a payload class or a namespace, with a complete example.
//
// The rules the binding keeps for every class:
//   - fromJson reads the fields in order and stops at the first that fails: earlier fields keep what they
//   read,
//     the failing one holds what its rule left (JsonFields.h), later ones keep their initial values. A
//     non-object input reads as every key absent; nothing throws.
//   - toJson starts from {}, writes required fields always and optional ones only when set. A required field
//     whose writer fails (a null object) stays null under its key, logs "toJson: <key> not set!" at error
//     level under the class's LOG_TAG, and ends toJson with false; the keys before it stay. Optional writers
//     never fail the class, and a nested object's own toJson result never counts.
#pragma once

#include <json/json.h>

#include <string>
#include <type_traits>

#include "yelm/base/Logger.h"
#include "yelm/spec/JsonFields.h"
#include "yelm/spec/Optional.h"
#include "yelm/spec/Payload.h"

// The name constants of a registered payload class, and its log tag. Both arguments are string literals; the
// full name is joined at compile time, so no constant depends on another's initialisation.
#define YELM_PAYLOAD_NAMES(ns, name)                        \
    static inline const std::string NAMESPACE{ns};          \
    static inline const std::string NAME{name};             \
    static inline const std::string FULL_NAME{ns "." name}; \
    static constexpr char LOG_TAG[] = ns

namespace yelm {

// fromJson's visitor: applies each field's reader to the member under its key until one fails. Given a
// document the caller gives up (Payload::fromJsonTaking), raw JSON values are moved out of it; given a
// read-only one, only the raw JSON values are copied, never the whole input, so nested objects read in place
// at any depth.
class FieldReader {
  public:
    explicit FieldReader(const Json::Value& in) : mIn(in) {}
    explicit FieldReader(Json::Value& in) : mIn(in), mTakeFrom(&in) {}

    template <class T>
    void field(const char* key, T& member) {
        if (!mOk) {
            return;
        }
        if (mTakeFrom) {
            mOk = FieldRule<T>::read(member, takeableMember(key));
        } else {
            mOk = FieldRule<T>::read(member, jsonMember(mIn, key));
        }
    }
    template <class T, class FromText>
    void field(const char* key, T& member, const FromText& fromText) {
        if (mOk) {
            mOk = FieldRule<T>::readWith(member, jsonMember(mIn, key), fromText);
        }
    }
    template <class T, class Read, class Write>
    void custom(const char* key, T& member, const Read& read, const Write& /*write*/) {
        if (mOk) {
            mOk = read(member, jsonMember(mIn, key));
        }
    }

    bool ok() const { return mOk; }

  private:
    Json::Value& takeableMember(const char* key) {
        Json::Value* found = jsonMutableMember(*mTakeFrom, key);
        return found ? *found : mAbsent;
    }

    const Json::Value& mIn;
    Json::Value* mTakeFrom = nullptr;  // mIn, when the caller gave it up
    Json::Value mAbsent;               // what a missing key reads as when taking: null
    bool mOk = true;
};

// toJson's visitor: writes each field under its key until a required one fails.
class FieldWriter {
  public:
    // out becomes an empty object at once. logTag must outlive the writer (a class's LOG_TAG).
    FieldWriter(Json::Value& out, const char* logTag) : mOut(out), mLogTag(logTag) {
        mOut = Json::Value(Json::objectValue);
    }

    template <class T>
    void field(const char* key, const T& member) {
        write(key, member, [](const T& m, Json::Value& slot) { return FieldRule<T>::write(m, slot); });
    }
    // The converter only matters for reading; writing always uses the enumeration's own literals.
    template <class T, class FromText>
    void field(const char* key, const T& member, const FromText& /*fromText*/) {
        field(key, member);
    }
    template <class T, class Read, class Write>
    void custom(const char* key, const T& member, const Read& /*read*/, const Write& writeMember) {
        write(key, member, writeMember);
    }

    bool ok() const { return mOk; }

  private:
    template <class T, class Write>
    void write(const char* key, const T& member, const Write& writeMember) {
        if (!mOk) {
            return;
        }
        if constexpr (IsOptional<T>::value) {
            if (member.hasValue()) {
                writeMember(member, mOut[key]);  // a set holder with a null object stays null and goes on
            }
        } else if (!writeMember(member, mOut[key])) {
            Logger::log(Logger::ERROR_LEVEL, mLogTag, "%s: %s not set!", "toJson", key);
            mOk = false;
        }
    }

    Json::Value& mOut;
    const char* mLogTag;
    bool mOk = true;
};

// The base of every payload class: turns the class's one field list into fromJson and toJson.
template <class Derived, class Kind = Payload>
class BoundPayload : public Kind {
    static_assert(std::is_same_v<Kind, Payload> || std::is_same_v<Kind, EventPayload> ||
                      std::is_same_v<Kind, InstructionPayload> || std::is_same_v<Kind, ContextPayload>,
                  "Kind is Payload or one of the three payload kinds");

  public:
    bool fromJson(const Json::Value& in) override {
        FieldReader reader(in);
        static_cast<Derived*>(this)->fields(reader);
        return reader.ok();
    }

    // The parsers hand over their own document, from which raw JSON values are moved.
    bool fromJsonTaking(Json::Value& in) override {
        FieldReader reader(in);
        static_cast<Derived*>(this)->fields(reader);
        return reader.ok();
    }

    bool toJson(Json::Value& out) const override {
        FieldWriter writer(out, Derived::LOG_TAG);
        // One field list serves both visitors; the writer only reads the members it is given.
        const_cast<Derived*>(static_cast<const Derived*>(this))->fields(writer);
        return writer.ok();
    }

    // The field list of a class without fields; a class with fields hides it with its own.
    template <class V>
    void fields(V& /*visitor*/) {}
};

}  // namespace yelm
