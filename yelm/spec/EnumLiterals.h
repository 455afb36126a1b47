// Protocol enumerations: a 32-bit value numbered from 0 in the order of its literals, sent as one literal.
//
// One YELM_ENUM line declares the enumeration, its literal table and its two converters:
//
//     YELM_ENUM(Env, env, "PRODUCTION", "PREVIEW", "PREVIEW4TEST")
//
// gives `enum class Env : int32_t`, `std::string envToString(Env)` ("" for a value outside the table) and
// `Env envFromString(const std::string&)` (whole, case-sensitive match; 0 for any other text). The
// enumeration has no named enumerators: literals such as "ERROR" or "DELETE" would collide with common
// macros, so the texts live only in the table and a value is its literal's position (`Env{1}` is "PREVIEW").
// The field binding finds the table through enumLiterals(), looked up by argument-dependent lookup in the
// enumeration's namespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace yelm {

class EnumLiterals {
  public:
    constexpr EnumLiterals(const std::string_view* texts, size_t count) : mTexts(texts), mCount(count) {}

    // The literal of value, or "" when value is outside the table.
    std::string text(int32_t value) const {
        if (value < 0 || static_cast<size_t>(value) >= mCount) {
            return std::string();
        }
        return std::string(mTexts[value]);
    }
    // The position of the first literal equal to text, or 0 (the fallback of every protocol enumeration).
    int32_t value(std::string_view text) const {
        for (size_t i = 0; i < mCount; ++i) {
            if (mTexts[i] == text) {
                return static_cast<int32_t>(i);
            }
        }
        return 0;
    }
    size_t size() const { return mCount; }

  private:
    const std::string_view* mTexts;
    size_t mCount;
};

// The converters of any YELM_ENUM enumeration, for generic code; payload code uses the named pair.
template <class E>
std::string enumToText(E value) {
    static_assert(std::is_enum_v<E>, "not an enumeration");
    return enumLiterals(value).text(static_cast<int32_t>(value));
}
template <class E>
E enumFromText(const std::string& text) {
    static_assert(std::is_enum_v<E>, "not an enumeration");
    return static_cast<E>(enumLiterals(E{}).value(text));
}

}  // namespace yelm

#define YELM_ENUM(Type, converter, ...)                                             \
    enum class Type : int32_t {};                                                   \
    inline const ::yelm::EnumLiterals& enumLiterals(Type) {                         \
        static constexpr std::string_view kTexts[] = {__VA_ARGS__};                 \
        static constexpr ::yelm::EnumLiterals kLiterals{kTexts, std::size(kTexts)}; \
        return kLiterals;                                                           \
    }                                                                               \
    inline std::string converter##ToString(Type value) {                            \
        return ::yelm::enumToText(value);                                           \
    }                                                                               \
    inline Type converter##FromString(const std::string& text) {                    \
        return ::yelm::enumFromText<Type>(text);                                    \
    }
