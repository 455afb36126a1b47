#include "account/TextConversion.h"

namespace sso {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// `text` holds no zero character.
std::string Utf16ToUtf8(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length * 3);
    for (size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// `text` holds no zero byte. Well-formed sequences as the Unicode standard's table of them gives; anything
// else is replaced one maximal subpart at a time.
std::u16string Utf8ToUtf16(const unsigned char* text, size_t length) {
    std::u16string out;
    out.reserve(length);
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t need;               // bytes of the whole sequence
        unsigned char low = 0x80;  // allowed range of the second byte
        unsigned char high = 0xBF;
        char32_t cp;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0) {
                low = 0xA0;  // no overlong forms
            } else if (lead == 0xED) {
                high = 0x9F;  // no surrogates
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 4;
            cp = lead & 0x07;
            if (lead == 0xF0) {
                low = 0x90;  // no overlong forms
            } else if (lead == 0xF4) {
                high = 0x8F;  // nothing above U+10FFFF
            }
        } else {
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        size_t got = 1;
        for (; got < need && i + got < length; ++got) {
            const unsigned char c = text[i + got];
            const unsigned char lo = got == 1 ? low : 0x80;
            const unsigned char hi = got == 1 ? high : 0xBF;
            if (c < lo || c > hi) {
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (got == need) {
            AppendUtf16(out, cp);
        } else {
            out.push_back(static_cast<char16_t>(kReplacement));
        }
        i += got;
    }
    return out;
}

size_t Length16(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

}  // namespace

std::string WideToMultiByte(const char16_t* text, uint32_t codePage) {
    if (text == nullptr || codePage != kCodePageUtf8) {
        return std::string();
    }
    return Utf16ToUtf8(text, Length16(text));
}

std::string WideToUtf8(const std::u16string& text) {
    return WideToMultiByte(text.c_str(), kCodePageUtf8);
}

std::string WideToUtf8(const char16_t* text) {
    return WideToMultiByte(text, kCodePageUtf8);
}

std::u16string MultiByteToWide(const char* text, uint32_t codePage) {
    if (text == nullptr || codePage != kCodePageUtf8) {
        return std::u16string();
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t n = 0;
    while (bytes[n] != 0) {
        ++n;
    }
    return Utf8ToUtf16(bytes, n);
}

std::u16string Utf8ToWide(std::string text) {
    return MultiByteToWide(text.c_str(), kCodePageUtf8);
}

}  // namespace sso
