#include "yelm/spec/JsonFields.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <stdexcept>
#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::fieldstest {

YELM_ENUM(Color, color, "UNKNOWN", "RED", "GREEN")

// A nested type with one required string, to see elements and objects refused.
struct Item : BoundPayload<Item> {
    static constexpr char LOG_TAG[] = "Test";
    std::string k;
    template <class V>
    void fields(V& v) {
        v.field("k", k);
    }
};

}  // namespace yelm::fieldstest

namespace yelm {
namespace {

using fieldstest::Color;
using fieldstest::Item;

Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(TextUtils::parseJson(text, value)) << text;
    return value;
}

std::string text(const Json::Value& value) {
    std::string out;
    TextUtils::json2text(value, out);
    return out;
}

template <class T>
struct ReadCase {
    const char* json;
    bool ok;
    T expected;  // the field afterwards
};

// Each case starts from the same field value, so "unchanged" shows as initial.
template <class T, class Read>
void expectReads(const T& initial, const std::vector<ReadCase<T>>& cases, Read read) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        T field = initial;
        EXPECT_EQ(c.ok, read(field, parse(c.json)));
        EXPECT_EQ(c.expected, field);
    }
}

TEST(JsonFieldsTest, ReadString) {
    expectReads<std::string>("old",
                             {
                                 {R"("x")", true, "x"},
                                 {R"("")", true, ""},
                                 {R"("\u4e2d")", true, "\xe4\xb8\xad"},
                                 {"null", false, "old"},
                                 {"3", false, "old"},
                                 {"true", false, "old"},
                                 {"[]", false, "old"},
                                 {"{}", false, "old"},
                             },
                             readString);
}

TEST(JsonFieldsTest, ReadIntTakesWholeNumbersOfTheSigned32BitRange) {
    expectReads<int32_t>(7,
                         {
                             {"3", true, 3},
                             {"3.0", true, 3},
                             {"-2147483648", true, INT32_MIN},
                             {"2147483647", true, INT32_MAX},
                             {"2147483647.0", true, INT32_MAX},
                             {"-0.0", true, 0},
                             {"2147483648", false, 7},
                             {"-2147483649", false, 7},
                             {"2147483648.0", false, 7},
                             {"3.5", false, 7},
                             {"1e10", false, 7},
                             {R"("3")", false, 7},
                             {"true", false, 7},
                             {"null", false, 7},
                             {"[1]", false, 7},
                         },
                         readInt);
}

TEST(JsonFieldsTest, ReadInt64TakesWholeNumbersOfTheSigned64BitRange) {
    expectReads<int64_t>(7,
                         {
                             {"4294967296", true, 4294967296LL},
                             {"9223372036854775807", true, INT64_MAX},
                             {"-9223372036854775808", true, INT64_MIN},
                             {"-9223372036854775808.0", true, INT64_MIN},  // -2^63 as a real
                             {"1e15", true, 1000000000000000LL},
                             {"9223372036854775808", false, 7},    // 2^63 as an unsigned integer
                             {"9223372036854775808.0", false, 7},  // 2^63 as a real
                             {"2.5", false, 7},
                             {R"("1")", false, 7},
                             {"false", false, 7},
                             {"null", false, 7},
                         },
                         readInt64);
}

TEST(JsonFieldsTest, ReadBoolTakesOnlyBooleans) {
    expectReads<bool>(false,
                      {
                          {"true", true, true},
                          {"false", true, false},
                          {"1", false, false},
                          {R"("true")", false, false},
                          {"null", false, false},
                      },
                      readBool);
    expectReads<bool>(true, {{"false", true, false}, {"0", false, true}}, readBool);
}

TEST(JsonFieldsTest, ReadDoubleTakesEveryNumber) {
    expectReads<double>(9.5,
                        {
                            {"1", true, 1.0},
                            {"-2", true, -2.0},
                            {"2.5", true, 2.5},
                            {"18446744073709551615", true, 18446744073709551615.0},
                            {"1e308", true, 1e308},
                            {R"("2")", false, 9.5},
                            {"true", false, 9.5},
                            {"null", false, 9.5},
                        },
                        readDouble);
}

TEST(JsonFieldsTest, ReadFloatNarrowsAndRefusesNumbersBeyondTheFloatRange) {
    expectReads<float>(9.5f,
                       {
                           {"0.1", true, 0.1f},
                           {"3", true, 3.0f},
                           {"1e-50", true, 0.0f},
                           {"3.4028234663852886e38", true, FLT_MAX},
                           {"3.4028235e38", true, FLT_MAX},  // still rounds to FLT_MAX
                           {"-3.4028235e38", true, -FLT_MAX},
                           {"3.4028236e38", false, 9.5f},  // rounds to infinity
                           {"1e39", false, 9.5f},
                           {"-1e39", false, 9.5f},
                           {"1e300", false, 9.5f},
                           {R"("1")", false, 9.5f},
                           {"null", false, 9.5f},
                       },
                       readFloat);
}

TEST(JsonFieldsTest, ReadJsonCopiesAnyValueAndClearsOnAbsent) {
    const Json::Value initial = parse(R"({"old":1})");
    for (const char* json : {"0", R"("s")", "false", "[]", "{}", R"({"a":[1,{"b":null}]})"}) {
        SCOPED_TRACE(json);
        Json::Value field = initial;
        EXPECT_TRUE(readJson(field, parse(json)));
        EXPECT_EQ(parse(json), field);
    }
    Json::Value field = initial;
    EXPECT_FALSE(readJson(field, Json::Value()));
    EXPECT_TRUE(field.isNull());
}

TEST(JsonFieldsTest, ReadEnumConvertsTheWholeTextWithFallbackZero) {
    expectReads<Color>(
        Color{2},
        {
            {R"("RED")", true, Color{1}},
            {R"("GREEN")", true, Color{2}},
            {R"("UNKNOWN")", true, Color{0}},
            {R"("red")", true, Color{0}},
            {R"(" RED")", true, Color{0}},
            {R"("")", true, Color{0}},
            {"1", false, Color{2}},
            {"null", false, Color{2}},
        },
        [](Color& f, const Json::Value& j) { return readEnum(f, j, fieldstest::colorFromString); });
    // A single-literal enumeration reads every string through returnZero, and still refuses a non-string.
    expectReads<Color>(Color{2}, {{R"("GREEN")", true, Color{0}}, {"2", false, Color{2}}},
                       [](Color& f, const Json::Value& j) { return readEnum(f, j, returnZero); });
}

TEST(JsonFieldsTest, EnumConvertersAndAConverterThatRefuses) {
    EXPECT_EQ("RED", fieldstest::colorToString(Color{1}));
    EXPECT_EQ("", fieldstest::colorToString(Color{3}));
    EXPECT_EQ("", fieldstest::colorToString(Color{-1}));

    auto refuse = [](const std::string&) -> Color { throw std::invalid_argument("no"); };
    Color field{2};
    EXPECT_FALSE(readEnum(field, parse(R"("RED")"), refuse));
    EXPECT_EQ(Color{2}, field);

    Json::Value out = "before";
    EXPECT_FALSE(writeEnum(Color{1}, out, [](Color) -> std::string { throw std::invalid_argument("no"); }));
    EXPECT_TRUE(writeEnum(Color{7}, out, fieldstest::colorToString));
    EXPECT_EQ(Json::Value(""), out);  // out of range writes the empty text
}

TEST(JsonFieldsTest, ListReadersEmptyTheListOnABadElementAndKeepItOnANonArray) {
    const std::vector<std::string> old{"old"};
    expectReads<std::vector<std::string>>(old,
                                          {
                                              {R"(["a","b"])", true, {"a", "b"}},
                                              {"[]", true, {}},
                                              {R"(["a",1])", false, {}},
                                              {R"(["a",null])", false, {}},
                                              {R"("a")", false, old},
                                              {"{}", false, old},
                                              {"null", false, old},
                                          },
                                          readStringList);
    expectReads<std::vector<int32_t>>({9},
                                      {
                                          {"[1,2.0,-3]", true, {1, 2, -3}},
                                          {"[1,2.5]", false, {}},
                                          {R"([1,"2"])", false, {}},
                                          {"[2147483648]", false, {}},
                                          {"1", false, {9}},
                                      },
                                      readIntList);
    expectReads<std::vector<Color>>({Color{2}},
                                    {
                                        {R"(["RED","nope","GREEN"])", true, {Color{1}, Color{0}, Color{2}}},
                                        {R"(["RED",1])", false, {}},
                                        {R"("RED")", false, {Color{2}}},
                                    },
                                    [](std::vector<Color>& f, const Json::Value& j) {
                                        return readEnumList(f, j, fieldstest::colorFromString);
                                    });
    expectReads<std::vector<Json::Value>>({Json::Value(1)},
                                          {
                                              {R"([{},1,"s",[]])", true, {parse("{}"), 1, "s", parse("[]")}},
                                              {"[]", true, {}},
                                              {"[1,null]", false, {}},
                                              {"{}", false, {Json::Value(1)}},
                                          },
                                          readJsonList);
    expectReads<std::vector<float>>({1.0f},
                                    {
                                        {"[0.5,2]", true, {0.5f, 2.0f}},
                                        {"[0.5,1e39]", false, {}},
                                        {"[true]", false, {}},
                                    },
                                    [](std::vector<float>& f, const Json::Value& j) {
                                        return FieldRule<std::vector<float>>::read(f, j);
                                    });
}

TEST(JsonFieldsTest, ListOfListsReadsEachRowAsAList) {
    std::vector<std::vector<std::shared_ptr<Item>>> rows;
    ASSERT_TRUE(FieldRule<decltype(rows)>::read(rows, parse(R"([[{"k":"a"},{"k":"b"}],[]])")));
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("b", rows[0][1]->k);
    EXPECT_TRUE(rows[1].empty());
    EXPECT_FALSE(FieldRule<decltype(rows)>::read(rows, parse(R"([[{"k":"a"}],[1]])")));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(FieldRule<decltype(rows)>::read(rows, parse(R"([{"k":"a"}])")));  // a row that is no array

    Json::Value out;
    rows.assign(2, {});
    rows[0].push_back(std::make_shared<Item>());
    rows[0].push_back(nullptr);
    FieldRule<decltype(rows)>::write(rows, out);
    EXPECT_EQ(R"([[{"k":""},null],[]])", text(out));
}

TEST(JsonFieldsTest, ObjectReadersMakeNewObjectsAndDropThemOnFailure) {
    struct Case {
        const char* json;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{R"({"k":"v"})", true},
                                           {R"({"k":1})", false},
                                           {"{}", false},
                                           {"[]", false},
                                           {R"("{}")", false},
                                           {"null", false}}) {
        SCOPED_TRACE(c.json);
        auto old = std::make_shared<Item>();
        std::shared_ptr<Item> field = old;
        EXPECT_EQ(c.ok, readObject(field, parse(c.json)));
        if (c.ok) {
            ASSERT_NE(nullptr, field);
            EXPECT_NE(old, field);
            EXPECT_EQ("v", field->k);
        } else {
            EXPECT_EQ(nullptr, field);
        }
    }

    std::vector<std::shared_ptr<Item>> list{std::make_shared<Item>()};
    EXPECT_TRUE(readObjectList(list, parse(R"([{"k":"a"},{"k":"b"}])")));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("a", list[0]->k);
    EXPECT_FALSE(readObjectList(list, parse(R"([{"k":"a"},1])")));
    EXPECT_TRUE(list.empty());
    list.push_back(std::make_shared<Item>());
    EXPECT_FALSE(readObjectList(list, parse(R"([{"k":"a"},{}])")));  // the second element is refused
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(readObjectList(list, parse(R"([null])")));
    list.push_back(std::make_shared<Item>());
    EXPECT_FALSE(readObjectList(list, parse(R"({"k":"a"})")));
    EXPECT_EQ(1u, list.size());  // not an array: unchanged
    EXPECT_TRUE(readObjectList(list, parse("[]")));
    EXPECT_TRUE(list.empty());
}

// Optional readers: absent keeps the holder as it was; present sets it to the initial value first, so a wrong
// type leaves it set, holding that value.
template <class T, class Read>
void expectOptionalRule(const char* good, const T& goodValue, const char* bad, const T& initialValue,
                        Read read) {
    SCOPED_TRACE(good);
    Optional<T> holder;
    EXPECT_TRUE(read(holder, Json::Value()));
    EXPECT_FALSE(holder.hasValue());

    EXPECT_TRUE(read(holder, parse(good)));
    ASSERT_TRUE(holder.hasValue());
    EXPECT_EQ(goodValue, holder.value());

    EXPECT_TRUE(read(holder, Json::Value()));  // absent again: unchanged
    ASSERT_TRUE(holder.hasValue());
    EXPECT_EQ(goodValue, holder.value());

    EXPECT_FALSE(read(holder, parse(bad)));
    ASSERT_TRUE(holder.hasValue());
    EXPECT_EQ(initialValue, holder.value());
}

TEST(JsonFieldsTest, OptionalReadersShareOneRule) {
    expectOptionalRule<std::string>(R"("x")", "x", "5", "", readOptionalString);
    expectOptionalRule<int32_t>("5", 5, "2.5", 0, readOptionalInt);
    expectOptionalRule<int64_t>("5000000000", 5000000000LL, R"("5")", 0, readOptionalInt64);
    expectOptionalRule<bool>("true", true, "1", false, readOptionalBool);
    expectOptionalRule<double>("1", 1.0, "[]", 0.0, readOptionalDouble);
    expectOptionalRule<float>("0.1", 0.1f, "1e39", 0.0f, readOptionalFloat);
    expectOptionalRule<std::vector<std::string>>(R"(["a"])", {"a"}, R"(["a",2])", {}, readOptionalStringList);
    expectOptionalRule<std::vector<std::string>>(R"(["a"])", {"a"}, "{}", {}, readOptionalStringList);
    expectOptionalRule<std::vector<float>>("[1.5]", {1.5f}, R"([1,"a"])", {}, readOptionalFloatList);
    expectOptionalRule<Color>(R"("GREEN")", Color{2}, "2", Color{0},
                              [](Optional<Color>& f, const Json::Value& j) {
                                  return readOptionalEnum(f, j, fieldstest::colorFromString);
                              });
    expectOptionalRule<std::vector<Color>>(R"(["RED"])", {Color{1}}, R"("RED")", {},
                                           [](Optional<std::vector<Color>>& f, const Json::Value& j) {
                                               return readOptionalEnumList(f, j, fieldstest::colorFromString);
                                           });

    Optional<Json::Value> raw;
    EXPECT_TRUE(readOptionalJson(raw, Json::Value()));
    EXPECT_FALSE(raw.hasValue());
    EXPECT_TRUE(readOptionalJson(raw, parse("[1]")));
    EXPECT_EQ(parse("[1]"), raw.value());
}

TEST(JsonFieldsTest, OptionalObjectGivenAWrongValueStaysSetWithoutAnObject) {
    Optional<std::shared_ptr<Item>> object;
    EXPECT_TRUE(readOptionalObject(object, Json::Value()));
    EXPECT_FALSE(object.hasValue());
    EXPECT_FALSE(readOptionalObject(object, parse("[]")));
    ASSERT_TRUE(object.hasValue());
    EXPECT_EQ(nullptr, object.value());
    EXPECT_TRUE(readOptionalObject(object, parse(R"({"k":"v"})")));
    EXPECT_EQ("v", object.value()->k);

    Optional<std::vector<std::shared_ptr<Item>>> list;
    EXPECT_FALSE(readOptionalObjectList(list, parse(R"([{"k":"a"},{}])")));
    ASSERT_TRUE(list.hasValue());
    EXPECT_TRUE(list.value().empty());
}

TEST(JsonFieldsTest, ScalarWriters) {
    struct Case {
        Json::Value written;
        const char* text;
    };
    auto written = [](const auto& field) {
        Json::Value out;
        EXPECT_TRUE(FieldRule<std::decay_t<decltype(field)>>::write(field, out));
        return out;
    };
    for (const Case& c : std::vector<Case>{
             {written(std::string("a\"b")), R"("a\"b")"},
             {written(std::string("\xe4\xb8\xad")), R"("\u4e2d")"},
             {written(int32_t{-5}), "-5"},
             {written(int64_t{9007199254740993LL}), "9007199254740993"},
             {written(true), "true"},
             {written(116.0), "116.0"},
             {written(0.1f), "0.10000000149011612"},  // a float is widened to double
             {written(Color{2}), R"("GREEN")"},
             {written(Color{5}), R"("")"},
             {written(Json::Value()), "null"},
             {written(std::vector<std::string>{}), "[]"},
             {written(std::vector<Color>{Color{1}, Color{0}}), R"(["RED","UNKNOWN"])"},
             {written(std::vector<int32_t>{1, -2}), "[1,-2]"},
         }) {
        EXPECT_EQ(c.text, text(c.written));
    }
}

TEST(JsonFieldsTest, ObjectWriters) {
    Json::Value out;
    EXPECT_FALSE(writeObject(std::shared_ptr<Item>(), out));
    EXPECT_TRUE(out.isNull());

    std::vector<std::shared_ptr<Item>> list{std::make_shared<Item>(), nullptr};
    list[0]->k = "a";
    EXPECT_TRUE(writeObjectList(list, out));
    EXPECT_EQ(R"([{"k":"a"},null])", text(out));
    EXPECT_TRUE(writeObjectList(std::vector<std::shared_ptr<Item>>{}, out));
    EXPECT_EQ("[]", text(out));

    Optional<std::shared_ptr<Item>> optional;
    Json::Value untouched = "kept";
    EXPECT_TRUE(writeOptionalObject(optional, untouched));
    EXPECT_EQ(Json::Value("kept"), untouched);
    optional.emplace(nullptr);
    Json::Value slot;
    EXPECT_FALSE(writeOptionalObject(optional, slot));
    EXPECT_TRUE(slot.isNull());

    Optional<std::vector<std::string>> strings;
    strings.emplace({});
    EXPECT_TRUE(writeOptionalStringList(strings, out));
    EXPECT_EQ("[]", text(out));
}

TEST(JsonFieldsTest, LookupsNeverThrowOnNonObjects) {
    for (const char* json : {"[1,2]", R"("s")", "3", "true", "null"}) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(jsonMember(parse(json), "x").isNull());
    }
    EXPECT_EQ(Json::Value(1), jsonMember(parse(R"({"x":1})"), "x"));
    EXPECT_TRUE(jsonMember(parse(R"({"x":1})"), "X").isNull());  // keys match exactly
}

TEST(JsonFieldsTest, ScalarTextOfAnyValue) {
    struct Case {
        const char* json;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{R"("abc")", "abc"},
                                           {"7", "7"},
                                           {"-7", "-7"},
                                           {"18446744073709551615", "18446744073709551615"},
                                           {"2.5", "2.5"},
                                           {"true", "true"},
                                           {"null", ""},
                                           {"[1]", ""},
                                           {R"({"a":1})", ""}}) {
        EXPECT_EQ(c.text, jsonScalarText(parse(c.json))) << c.json;
    }
}

}  // namespace
}  // namespace yelm
