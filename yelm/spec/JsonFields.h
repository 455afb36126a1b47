// The field readers and writers from which every payload's fromJson and toJson is built.
//
// Readers take the field and the JSON value found under its key (JSON null when the key is missing, so
// missing and null read alike) and return true on success. What a failing reader leaves in the field is part
// of the protocol: see each reader. Writers fill the JSON value under the output key, which the caller
// created as null.
//
// The number kinds are jsoncpp's own tests (isInt, isInt64, isDouble, isBool, isString): 3.0 is an int, 3.5,
// "3", true and 2147483648 are not. Nothing here ever throws on any JSON input: every lookup checks the type
// first.
//
// FieldRule<T> is the rule chosen by a member's C++ type; the named functions (readString, readOptionalInt,
// readObjectList<T>, writeEnum, ...) are the same rules under the names payload code uses for hand-written
// fields. Thread safety: stateless functions over the caller's objects.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/Optional.h"
#include "yelm/spec/Payload.h"

namespace yelm {

// The member under key, or JSON null when it is missing or obj is not an object.
const Json::Value& jsonMember(const Json::Value& obj, const char* key);
// The member under key of an object the caller may change, or null when it is missing or obj is no object.
Json::Value* jsonMutableMember(Json::Value& obj, const char* key);

// A string's contents, a number's or bool's text form ("7", "2.5", "true"); "" for null, arrays and objects.
std::string jsonScalarText(const Json::Value& value);

// ---- Required scalar readers: absent or refused leaves the field unchanged.

inline bool readString(std::string& field, const Json::Value& json) {
    if (!json.isString()) {
        return false;
    }
    const char* begin = nullptr;
    const char* end = nullptr;
    if (json.getString(&begin, &end)) {
        field.assign(begin, end);  // straight into the field, without asString()'s temporary
    } else {
        field.clear();  // a string value without storage is the empty string
    }
    return true;
}

inline bool readInt(int32_t& field, const Json::Value& json) {
    if (!json.isInt()) {
        return false;
    }
    field = json.asInt();
    return true;
}

inline bool readInt64(int64_t& field, const Json::Value& json) {
    if (!json.isInt64()) {
        return false;
    }
    field = json.asInt64();
    return true;
}

inline bool readBool(bool& field, const Json::Value& json) {
    if (!json.isBool()) {
        return false;
    }
    field = json.asBool();
    return true;
}

inline bool readDouble(double& field, const Json::Value& json) {
    if (!json.isDouble()) {
        return false;
    }
    field = json.asDouble();
    return true;
}

// Any number that rounds to a finite float; a larger one (1e39) is refused like a value of the wrong type,
// since infinity would be written as 1e+9999, which no reader accepts.
bool readFloat(float& field, const Json::Value& json);

// Absent sets the field to null and fails; any other value is copied in.
inline bool readJson(Json::Value& field, const Json::Value& json) {
    if (json.isNull()) {
        field = Json::Value();
        return false;
    }
    field = json;
    return true;
}

// A JSON string, converted by fromText (an enumeration's FromString, or returnZero). A converter that raises
// std::invalid_argument fails the field; the field changes only when the converter returns.
template <class E, class FromText>
bool readEnum(E& field, const Json::Value& json, FromText fromText) {
    if (!json.isString()) {
        return false;
    }
    try {
        field = static_cast<E>(fromText(json.asString()));
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

// The generic readers below work on a read-only source (const Json::Value) or on a source the caller gives up
// (Json::Value, see Payload::fromJsonTaking), from which raw JSON values are moved instead of copied.

// A new T read from a JSON object; on failure the pointer is null (also for an absent value).
template <class T, class Source>
bool readObjectFrom(std::shared_ptr<T>& field, Source& json) {
    static_assert(std::is_base_of_v<Payload, T>, "nested objects are payloads");
    field.reset();
    if (!json.isObject()) {
        return false;
    }
    auto object = std::make_shared<T>();
    bool ok;
    if constexpr (std::is_const_v<Source>) {
        ok = object->fromJson(json);
    } else {
        ok = object->fromJsonTaking(json);
    }
    if (!ok) {
        return false;
    }
    field = std::move(object);
    return true;
}
template <class T>
bool readObject(std::shared_ptr<T>& field, const Json::Value& json) {
    return readObjectFrom(field, json);
}

// A JSON array read element by element: not an array leaves the list unchanged; the first refused element
// empties the list. The list first takes the array's length, so surviving entries are overwritten in place.
template <class T, class Source, class ReadElement>
bool readList(std::vector<T>& field, Source& json, ReadElement readElement) {
    if (!json.isArray()) {
        return false;
    }
    field.resize(json.size());
    auto slot = field.begin();
    for (auto& element : json) {
        if (!readElement(*slot, element)) {
            field.clear();
            return false;
        }
        ++slot;
    }
    return true;
}

// Absent succeeds and leaves the holder as it was; present first sets it to T's initial value, then the
// required rule decides (so a wrong type leaves it set, holding that initial value or an emptied list or a
// null pointer).
template <class T, class Source, class ReadValue>
bool readOptional(Optional<T>& field, Source& json, ReadValue readValue) {
    if (json.isNull()) {
        return true;
    }
    field.emplace(T());
    return readValue(field.value(), json);
}

// ---- Writers. Only writeObject (null pointer) and a raising converter can fail.

template <class E, class ToText>
bool writeEnum(E value, Json::Value& out, ToText toText) {
    try {
        out = Json::Value(toText(value));
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

inline bool writeJson(const Json::Value& value, Json::Value& out) {
    out = value;
    return true;
}

// The nested toJson's own result does not count; a null pointer fails and leaves out null.
template <class T>
bool writeObject(const std::shared_ptr<T>& object, Json::Value& out) {
    if (!object) {
        return false;
    }
    object->toJson(out);
    return true;
}

// An array of the elements in order ([] when empty); a null object element is written as null.
template <class T, class WriteElement>
bool writeList(const std::vector<T>& list, Json::Value& out, WriteElement writeElement) {
    out = Json::Value(Json::arrayValue);
    for (const T& element : list) {
        writeElement(element, out.append(Json::Value()));
    }
    return true;
}

// ---- The rule of each member type. read(field, json) and write(field, out); readWith(field, json, fromText)
// for enumerations (and lists or holders of them) read through another converter, such as returnZero.

template <class T, class Enable = void>
struct FieldRule;

template <>
struct FieldRule<std::string> {
    static bool read(std::string& f, const Json::Value& j) { return readString(f, j); }
    static bool write(const std::string& f, Json::Value& out) {
        out = Json::Value(f);
        return true;
    }
};

template <>
struct FieldRule<int32_t> {
    static bool read(int32_t& f, const Json::Value& j) { return readInt(f, j); }
    static bool write(int32_t f, Json::Value& out) {
        out = Json::Value(static_cast<Json::Int>(f));
        return true;
    }
};

template <>
struct FieldRule<int64_t> {
    static bool read(int64_t& f, const Json::Value& j) { return readInt64(f, j); }
    static bool write(int64_t f, Json::Value& out) {
        out = Json::Value(static_cast<Json::Int64>(f));
        return true;
    }
};

template <>
struct FieldRule<bool> {
    static bool read(bool& f, const Json::Value& j) { return readBool(f, j); }
    static bool write(bool f, Json::Value& out) {
        out = Json::Value(f);
        return true;
    }
};

template <>
struct FieldRule<double> {
    static bool read(double& f, const Json::Value& j) { return readDouble(f, j); }
    static bool write(double f, Json::Value& out) {
        out = Json::Value(f);
        return true;
    }
};

template <>
struct FieldRule<float> {
    static bool read(float& f, const Json::Value& j) { return readFloat(f, j); }
    // Widened to double: 0.1f is written as 0.10000000149011612.
    static bool write(float f, Json::Value& out) {
        out = Json::Value(static_cast<double>(f));
        return true;
    }
};

template <>
struct FieldRule<Json::Value> {
    static bool read(Json::Value& f, const Json::Value& j) { return readJson(f, j); }
    static bool read(Json::Value& f, Json::Value& j) {
        if (j.isNull()) {
            return readJson(f, j);
        }
        f = std::move(j);
        return true;
    }
    static bool write(const Json::Value& f, Json::Value& out) { return writeJson(f, out); }
};

template <class E>
struct FieldRule<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(E& f, const Json::Value& j) { return readEnum(f, j, enumFromText<E>); }
    template <class FromText>
    static bool readWith(E& f, const Json::Value& j, const FromText& fromText) {
        return readEnum(f, j, fromText);
    }
    static bool write(E f, Json::Value& out) { return writeEnum(f, out, enumToText<E>); }
};

template <class T>
struct FieldRule<std::shared_ptr<T>> {
    static bool read(std::shared_ptr<T>& f, const Json::Value& j) { return readObjectFrom(f, j); }
    static bool read(std::shared_ptr<T>& f, Json::Value& j) { return readObjectFrom(f, j); }
    static bool write(const std::shared_ptr<T>& f, Json::Value& out) { return writeObject(f, out); }
};

// Every element follows the required rule of its type: strings must be strings, JSON values non-null, objects
// objects that a new T accepts, lists arrays (a list of lists reads each row as a list).
template <class T>
struct FieldRule<std::vector<T>> {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element references");
    static bool read(std::vector<T>& f, const Json::Value& j) { return readFrom(f, j); }
    static bool read(std::vector<T>& f, Json::Value& j) { return readFrom(f, j); }
    template <class FromText>
    static bool readWith(std::vector<T>& f, const Json::Value& j, const FromText& fromText) {
        return readList(f, j,
                        [&](T& e, const Json::Value& v) { return FieldRule<T>::readWith(e, v, fromText); });
    }
    static bool write(const std::vector<T>& f, Json::Value& out) {
        return writeList(f, out, [](const T& e, Json::Value& slot) { return FieldRule<T>::write(e, slot); });
    }

  private:
    template <class Source>
    static bool readFrom(std::vector<T>& f, Source& j) {
        return readList(f, j, [](T& e, Source& v) { return FieldRule<T>::read(e, v); });
    }
};

template <class T>
struct FieldRule<Optional<T>> {
    static bool read(Optional<T>& f, const Json::Value& j) { return readFrom(f, j); }
    static bool read(Optional<T>& f, Json::Value& j) { return readFrom(f, j); }
    template <class FromText>
    static bool readWith(Optional<T>& f, const Json::Value& j, const FromText& fromText) {
        return readOptional(
            f, j, [&](T& v, const Json::Value& json) { return FieldRule<T>::readWith(v, json, fromText); });
    }
    // An unset holder writes nothing (the binding does not even create its key).
    static bool write(const Optional<T>& f, Json::Value& out) {
        return !f.hasValue() || FieldRule<T>::write(f.value(), out);
    }

  private:
    template <class Source>
    static bool readFrom(Optional<T>& f, Source& j) {
        return readOptional(f, j, [](T& v, Source& json) { return FieldRule<T>::read(v, json); });
    }
};

// ---- The readers and writers by the names the payload code uses.

inline bool readStringList(std::vector<std::string>& f, const Json::Value& j) {
    return FieldRule<std::vector<std::string>>::read(f, j);
}
inline bool readIntList(std::vector<int32_t>& f, const Json::Value& j) {
    return FieldRule<std::vector<int32_t>>::read(f, j);
}
// Elements must be non-null; any other JSON value is kept as it is.
inline bool readJsonList(std::vector<Json::Value>& f, const Json::Value& j) {
    return FieldRule<std::vector<Json::Value>>::read(f, j);
}
template <class E, class FromText>
bool readEnumList(std::vector<E>& f, const Json::Value& j, FromText fromText) {
    return FieldRule<std::vector<E>>::readWith(f, j, fromText);
}
template <class T>
bool readObjectList(std::vector<std::shared_ptr<T>>& f, const Json::Value& j) {
    return FieldRule<std::vector<std::shared_ptr<T>>>::read(f, j);
}

inline bool readOptionalString(Optional<std::string>& f, const Json::Value& j) {
    return FieldRule<Optional<std::string>>::read(f, j);
}
inline bool readOptionalInt(Optional<int32_t>& f, const Json::Value& j) {
    return FieldRule<Optional<int32_t>>::read(f, j);
}
inline bool readOptionalInt64(Optional<int64_t>& f, const Json::Value& j) {
    return FieldRule<Optional<int64_t>>::read(f, j);
}
inline bool readOptionalBool(Optional<bool>& f, const Json::Value& j) {
    return FieldRule<Optional<bool>>::read(f, j);
}
inline bool readOptionalDouble(Optional<double>& f, const Json::Value& j) {
    return FieldRule<Optional<double>>::read(f, j);
}
inline bool readOptionalFloat(Optional<float>& f, const Json::Value& j) {
    return FieldRule<Optional<float>>::read(f, j);
}
inline bool readOptionalJson(Optional<Json::Value>& f, const Json::Value& j) {
    return FieldRule<Optional<Json::Value>>::read(f, j);
}
inline bool readOptionalStringList(Optional<std::vector<std::string>>& f, const Json::Value& j) {
    return FieldRule<Optional<std::vector<std::string>>>::read(f, j);
}
inline bool readOptionalFloatList(Optional<std::vector<float>>& f, const Json::Value& j) {
    return FieldRule<Optional<std::vector<float>>>::read(f, j);
}
template <class E, class FromText>
bool readOptionalEnum(Optional<E>& f, const Json::Value& j, FromText fromText) {
    return FieldRule<Optional<E>>::readWith(f, j, fromText);
}
template <class E, class FromText>
bool readOptionalEnumList(Optional<std::vector<E>>& f, const Json::Value& j, FromText fromText) {
    return FieldRule<Optional<std::vector<E>>>::readWith(f, j, fromText);
}
template <class T>
bool readOptionalObject(Optional<std::shared_ptr<T>>& f, const Json::Value& j) {
    return FieldRule<Optional<std::shared_ptr<T>>>::read(f, j);
}
template <class T>
bool readOptionalObjectList(Optional<std::vector<std::shared_ptr<T>>>& f, const Json::Value& j) {
    return FieldRule<Optional<std::vector<std::shared_ptr<T>>>>::read(f, j);
}

inline bool writeStringList(const std::vector<std::string>& f, Json::Value& out) {
    return FieldRule<std::vector<std::string>>::write(f, out);
}
inline bool writeOptionalStringList(const Optional<std::vector<std::string>>& f, Json::Value& out) {
    return FieldRule<Optional<std::vector<std::string>>>::write(f, out);
}
inline bool writeIntList(const std::vector<int32_t>& f, Json::Value& out) {
    return FieldRule<std::vector<int32_t>>::write(f, out);
}
template <class E>
bool writeEnumList(const std::vector<E>& f, Json::Value& out) {
    return FieldRule<std::vector<E>>::write(f, out);
}
// A set holder with a null pointer fails and leaves out null; payloads ignore that result.
template <class T>
bool writeOptionalObject(const Optional<std::shared_ptr<T>>& f, Json::Value& out) {
    return FieldRule<Optional<std::shared_ptr<T>>>::write(f, out);
}
template <class T>
bool writeObjectList(const std::vector<std::shared_ptr<T>>& f, Json::Value& out) {
    return FieldRule<std::vector<std::shared_ptr<T>>>::write(f, out);
}
template <class T>
bool writeOptionalObjectList(const Optional<std::vector<std::shared_ptr<T>>>& f, Json::Value& out) {
    return FieldRule<Optional<std::vector<std::shared_ptr<T>>>>::write(f, out);
}

}  // namespace yelm
