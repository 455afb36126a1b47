// Conversions between the account client's wide texts (UTF-16, char16_t) and the UTF-8 texts of the account
// protocol.
//
// They never fail loudly: a null or empty input, an unsupported code page, and every other failure give the
// empty string. Input ends at its first zero character. Ill-formed input does not fail either: each unpaired
// surrogate of UTF-16, and each maximal ill-formed subpart of UTF-8 (the Unicode recommendation), becomes one
// U+FFFD.
//
// Thread safety: pure functions.
#pragma once

#include <cstdint>
#include <string>

namespace sso {

// The only code page there is on this platform.
constexpr uint32_t kCodePageUtf8 = 65001;

std::string WideToMultiByte(const char16_t* text, uint32_t codePage);
std::string WideToUtf8(const std::u16string& text);
std::string WideToUtf8(const char16_t* text);

std::u16string MultiByteToWide(const char* text, uint32_t codePage);
std::u16string Utf8ToWide(std::string text);

}  // namespace sso
