/*
 * Checks the JSON and string helpers against literal results, mostly at their edges: broken UTF-8,
 * deep nesting, empty pieces and blank-only text. The tests of failed parsing catch log lines
 * through a hooker installed in the logger, which is shared by the whole process, so they take it
 * out again before they look at the lines.
 */
#include "yelm/base/TextUtils.h"

#include <gtest/gtest.h>

#include "yelm/base/Logger.h"

namespace yelm {
namespace {

TEST(TextUtilsTest, Utf8LengthCountsLeadBytesUpToNul) {
    EXPECT_EQ(TextUtils::utf8Length("a\xC3\xA9\xE4\xB8\xAD"), 3);  // 1, 2 and 3 bytes
    EXPECT_EQ(TextUtils::utf8Length(""), 0);
    // The explicit length carries the NUL and the bytes after it into the string; a plain literal
    // would end at the NUL.
    EXPECT_EQ(TextUtils::utf8Length(std::string("ab\0cd", 5)), 2);
    EXPECT_EQ(TextUtils::utf8Length("\x80\x80"), 0);  // stray continuation bytes
    EXPECT_EQ(TextUtils::utf8Length("\xE4"), 1);      // lone lead byte
}

TEST(TextUtilsTest, Json2TextIsCompactWithSortedKeys) {
    Json::Value v;
    v["b"] = Json::Value(Json::arrayValue);
    v["b"].append(1);
    v["b"].append(2);
    v["a"] = 1;
    // The old content shows that the result replaces the string and is not appended to it.
    std::string out = "old";
    EXPECT_TRUE(TextUtils::json2text(v, out));
    EXPECT_EQ(out, R"({"a":1,"b":[1,2]})");

    // Byte order, not alphabetical order: 'B' is 0x42, '_' 0x5F, 'a' 0x61 and 'b' 0x62.
    Json::Value keys;
    keys["b"] = 1;
    keys["B"] = 2;
    keys["a"] = 3;
    keys["_"] = 4;
    TextUtils::json2text(keys, out);
    EXPECT_EQ(out, R"({"B":2,"_":4,"a":3,"b":1})");
}

TEST(TextUtilsTest, ParsedCommentsNeverReachOutput) {
    Json::Value v;
    // The comment ends at the line feed, so the 2 after it is still an element.
    ASSERT_TRUE(TextUtils::text2json("{\"a\":[1, // c\n 2]}", v));
    std::string out;
    TextUtils::json2text(v, out);
    EXPECT_EQ(out, R"({"a":[1,2]})");
    EXPECT_EQ(TextUtils::json2styledText(v).find("//"), std::string::npos);
}

TEST(TextUtilsTest, StyledTextIsTabIndentedWithFinalNewline) {
    Json::Value v;
    v["k"] = "v";
    EXPECT_EQ(TextUtils::json2styledText(v), "{\n\t\"k\" : \"v\"\n}\n");
}

// Collects the lines of all four levels in one list. push_back copies the text into a std::string,
// so the logger's pointer need not outlive the call.
class CapturingHooker : public LoggerHooker {
  public:
    void info(const char* l) override { lines.push_back(l); }
    void debug(const char* l) override { lines.push_back(l); }
    void warn(const char* l) override { lines.push_back(l); }
    void error(const char* l) override { lines.push_back(l); }
    std::vector<std::string> lines;
};

TEST(TextUtilsTest, Text2JsonFailuresNeverThrowAndNeverLogTheText) {
    auto hooker = std::make_shared<CapturingHooker>();
    Logger::setHooker(hooker);
    Logger::setLevel(0);
    // The closing brace is left out so that parsing fails on a text with a token in it.
    const std::string secret = "{\"access_token\":\"SECRET-TOKEN\"";
    // One level more than jsoncpp's default stack limit of 1000, which makes the reader throw
    // instead of returning false.
    std::string deep(1001, '[');
    deep += std::string(1001, ']');
    const std::string bad[] = {"", secret, "'single'", deep};
    for (const std::string& text : bad) {
        Json::Value v;
        EXPECT_FALSE(TextUtils::text2json(text, v));
    }
    // Level and hooker are put back before the assertions, since a failing ASSERT leaves the test
    // at once.
    Logger::setLevel(1);
    Logger::setHooker(nullptr);
    // Four bad texts, one line for each.
    ASSERT_EQ(hooker->lines.size(), 4u);
    for (const std::string& line : hooker->lines) {
        EXPECT_NE(line.find("text2json: parse json fail, length "), std::string::npos) << line;
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
    // 1000 levels still parse.
    std::string ok(1000, '[');
    ok += std::string(1000, ']');
    Json::Value v;
    EXPECT_TRUE(TextUtils::text2json(ok, v));
}

TEST(TextUtilsTest, Text2JsonAtDefaultLevelLeavesNoTrace) {
    auto hooker = std::make_shared<CapturingHooker>();
    Logger::setHooker(hooker);
    Json::Value v;
    EXPECT_FALSE(TextUtils::text2json("", v));
    Logger::setHooker(nullptr);
    EXPECT_TRUE(hooker->lines.empty());
}

TEST(TextUtilsTest, SplitFollowsGetline) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // "," has an empty piece before the delimiter but none after it, hence a single piece. A text
    // without the delimiter comes back whole.
    const Case cases[] = {
        {"", {}},
        {",a,,b,", {"", "a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {"2.0.63", {"2.0.63"}},
        {",", {""}},
        {"a", {"a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextUtils::split(c.text, ','), c.pieces) << c.text;
    }
    EXPECT_EQ(TextUtils::split("2.0.63", '.'), (std::vector<std::string>{"2", "0", "63"}));
}

TEST(TextUtilsTest, TrimStripsAsciiWhiteSpaceOnly) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"\t hello world \r\n", "hello world"},     {" \t\n\v\f\r", ""}, {"", ""},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},  // UTF-8 no-break space is kept
        {"  \xE4\xB8\xAD ", "\xE4\xB8\xAD"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        TextUtils::trim(text);
        EXPECT_EQ(text, c.out);
    }
}

}  // namespace
}  // namespace yelm
