#include "yelm/spec/JsonFields.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace yelm {
namespace {

// FLT_MAX plus half its last step: from here on a double rounds to infinity as a float.
constexpr double kFloatOverflowStart = 0x1.ffffffp127;

}  // namespace

const Json::Value& jsonMember(const Json::Value& obj, const char* key) {
    if (!obj.isObject()) {
        return Json::Value::nullSingleton();
    }
    const Json::Value* found = obj.find(key, key + std::strlen(key));
    return found ? *found : Json::Value::nullSingleton();
}

Json::Value* jsonMutableMember(Json::Value& obj, const char* key) {
    if (!obj.isObject()) {
        return nullptr;
    }
    // find() has no mutable form; the member belongs to obj, which the caller may change.
    return const_cast<Json::Value*>(obj.find(key, key + std::strlen(key)));
}

std::string jsonScalarText(const Json::Value& value) {
    switch (value.type()) {
        case Json::stringValue:
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
        case Json::booleanValue:
            return value.asString();
        default:  // asString() throws on arrays and objects
            return std::string();
    }
}

bool readFloat(float& field, const Json::Value& json) {
    if (!json.isDouble()) {
        return false;
    }
    double wide = json.asDouble();
    double magnitude = std::fabs(wide);
    if (!(magnitude < kFloatOverflowStart)) {
        return false;
    }
    // Between FLT_MAX and the overflow start IEEE rounding gives FLT_MAX; say so instead of relying on the
    // cast.
    if (magnitude > FLT_MAX) {
        field = wide > 0 ? FLT_MAX : -FLT_MAX;
    } else {
        field = static_cast<float>(wide);
    }
    return true;
}

}  // namespace yelm
