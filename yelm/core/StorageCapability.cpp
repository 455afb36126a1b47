// The typed functions over the host's storage. Stored numbers are decimal texts, booleans the words "true"
// and "false", JSON compact text.
#include <cctype>
#include <limits>
#include <string>

#include "yelm/base/TextUtils.h"
#include "yelm/core/Capability.h"

namespace yelm {
namespace {

// atoi's reading (optional blanks, an optional sign, the leading digits; 0 when none) without its undefined
// overflow: a value beyond the type's range saturates as strtol does.
template <typename T>
T leadingDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate towards the sign so that the most negative value is reachable.
    T value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        T digit = static_cast<T>(text[i] - '0');
        if (negative) {
            if (value < (std::numeric_limits<T>::min() + digit) / 10) {
                return std::numeric_limits<T>::min();
            }
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<T>::max() - digit) / 10) {
                return std::numeric_limits<T>::max();
            }
            value = value * 10 + digit;
        }
    }
    return value;
}

}  // namespace

bool StorageCapability::readInt(const std::string& key, int& out) {
    std::string text;
    read(key, text);
    if (text.empty()) {
        return false;
    }
    out = leadingDecimal<int>(text);
    return true;
}

bool StorageCapability::readLong(const std::string& key, int64_t& out) {
    std::string text;
    read(key, text);
    if (text.empty()) {
        return false;
    }
    out = leadingDecimal<int64_t>(text);
    return true;
}

bool StorageCapability::readBool(const std::string& key, bool& out) {
    std::string text;
    read(key, text);
    if (text.empty()) {
        return false;
    }
    out = text == "true";
    return true;
}

bool StorageCapability::readJson(const std::string& key, Json::Value& out) {
    std::string text;
    read(key, text);
    if (text.empty()) {
        return false;
    }
    return TextUtils::text2json(text, out);
}

bool StorageCapability::saveInt(const std::string& key, int value) {
    return save(key, std::to_string(value));
}

bool StorageCapability::saveLong(const std::string& key, int64_t value) {
    return save(key, std::to_string(value));
}

bool StorageCapability::saveBool(const std::string& key, bool value) {
    return save(key, value ? "true" : "false");
}

bool StorageCapability::saveJson(const std::string& key, const Json::Value& value) {
    std::string text;
    TextUtils::json2text(value, text);
    save(key, text);
    return true;
}

}  // namespace yelm
