#include "account/TextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sso {
namespace {

std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string s;
    for (unsigned b : bytes) {
        s.push_back(static_cast<char>(b));
    }
    return s;
}

struct WideCase {
    const char* what;
    std::u16string wide;
    std::string utf8;
};

TEST(TextConversionTest, WideToUtf8Table) {
    const std::vector<WideCase> cases = {
        {"ascii", u"abc", "abc"},
        {"two-byte form", u"\u00e9", Bytes({0xC3, 0xA9})},
        {"three-byte form", u"\u6d4b", Bytes({0xE6, 0xB5, 0x8B})},
        {"surrogate pair", std::u16string{0xD83D, 0xDE00}, Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {"highest code point", std::u16string{0xDBFF, 0xDFFF}, Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {"unpaired high surrogate", std::u16string{u'a', 0xD800, u'b'},
         Bytes({0x61, 0xEF, 0xBF, 0xBD, 0x62})},
        {"high surrogate at the end", std::u16string{u'a', 0xD800}, Bytes({0x61, 0xEF, 0xBF, 0xBD})},
        {"unpaired low surrogate", std::u16string{0xDC00, u'x'}, Bytes({0xEF, 0xBF, 0xBD, 0x78})},
        {"two high surrogates then a low one", std::u16string{0xD800, 0xD83D, 0xDE00},
         Bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80})},
        {"reversed pair", std::u16string{0xDE00, 0xD83D}, Bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
        {"stops at NUL", std::u16string{u'a', u'b', 0, u'c'}, "ab"},
        {"leading NUL", std::u16string{0, u'c'}, ""},
        {"empty", u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.what;
        EXPECT_EQ(WideToUtf8(c.wide.c_str()), c.utf8) << c.what;
    }
}

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string wide;
};

TEST(TextConversionTest, Utf8ToWideTable) {
    constexpr char16_t R = 0xFFFD;
    const std::vector<Utf8Case> cases = {
        {"ascii", "abc", u"abc"},
        {"two-byte form", Bytes({0xC3, 0xA9}), u"\u00e9"},
        {"three-byte form", Bytes({0xE6, 0xB5, 0x8B}), u"\u6d4b"},
        {"four-byte form to a pair", Bytes({0xF0, 0x9F, 0x98, 0x80}), std::u16string{0xD83D, 0xDE00}},
        {"byte FF", Bytes({0xFF}), std::u16string{R}},
        {"lone continuation byte", Bytes({0x61, 0x80, 0x62}), std::u16string{u'a', R, u'b'}},
        {"overlong C0 AF is two subparts", Bytes({0xC0, 0xAF}), std::u16string{R, R}},
        {"overlong E0 80 80", Bytes({0xE0, 0x80, 0x80}), std::u16string{R, R, R}},
        {"encoded surrogate ED A0 80", Bytes({0xED, 0xA0, 0x80}), std::u16string{R, R, R}},
        {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), std::u16string{R, R, R, R}},
        {"F5 lead", Bytes({0xF5, 0x80}), std::u16string{R, R}},
        {"truncated three-byte form is one subpart", Bytes({0xE6, 0xB5, 0x61}), std::u16string{R, u'a'}},
        {"truncated at the end", Bytes({0x61, 0xF0, 0x9F, 0x98}), std::u16string{u'a', R}},
        {"stops at NUL", std::string("ab\0c", 4), u"ab"},
        {"NUL inside a sequence ends it", std::string("\xE6\xB5\0x", 4), std::u16string{R}},
        {"empty", "", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.what;
        EXPECT_EQ(MultiByteToWide(c.utf8.c_str(), kCodePageUtf8), c.wide) << c.what;
    }
}

TEST(TextConversionTest, NullAndUnsupportedCodePageGiveEmpty) {
    EXPECT_EQ(WideToMultiByte(nullptr, kCodePageUtf8), "");
    EXPECT_EQ(WideToUtf8(static_cast<const char16_t*>(nullptr)), "");
    EXPECT_EQ(MultiByteToWide(nullptr, kCodePageUtf8), u"");
    EXPECT_EQ(WideToMultiByte(u"abc", 0), "");
    EXPECT_EQ(MultiByteToWide("abc", 1252), u"");
}

TEST(TextConversionTest, EveryScalarValueRoundTrips) {
    std::u16string all;
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        if (cp < 0x10000) {
            all.push_back(static_cast<char16_t>(cp));
        } else {
            all.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    const std::string utf8 = WideToUtf8(all);
    EXPECT_EQ(Utf8ToWide(utf8), all);
}

}  // namespace
}  // namespace sso
