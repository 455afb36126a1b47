#include "yelm/spec/FieldBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/testing/LogCapture.h"

namespace yelm::Alpha {

YELM_ENUM(Mode, mode, "OFF", "ON")

struct Leaf : BoundPayload<Leaf> {
    static constexpr char LOG_TAG[] = "Alpha";
    std::string name;
    template <class V>
    void fields(V& v) {
        v.field("name", name);
    }
};

// A nested type whose own toJson fails: it holds a required object.
struct Branch : BoundPayload<Branch> {
    static constexpr char LOG_TAG[] = "Alpha";
    std::string label;
    std::shared_ptr<Leaf> leaf;
    template <class V>
    void fields(V& v) {
        v.field("label", label);
        v.field("leaf", leaf);
    }
};

}  // namespace yelm::Alpha

namespace yelm::Beta {

// One field of each kind, required and optional, in a fixed order.
struct Sample : BoundPayload<Sample, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Beta", "Sample");
    std::string text;
    int32_t count = 0;
    Optional<int64_t> big;
    Alpha::Mode mode{};
    Optional<std::vector<std::string>> tags;
    std::shared_ptr<Alpha::Leaf> leaf;
    Optional<std::shared_ptr<Alpha::Branch>> branch;
    std::vector<std::shared_ptr<Alpha::Leaf>> leaves;
    Json::Value raw;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("count", count);
        v.field("big", big);
        v.field("mode", mode);
        v.field("tags", tags);
        v.field("leaf", leaf);
        v.field("branch", branch);
        v.field("leaves", leaves);
        v.field("raw", raw);
    }
};

struct Empty : BoundPayload<Empty, EventPayload> {
    YELM_PAYLOAD_NAMES("Beta", "Empty");
};

struct AllOptional : BoundPayload<AllOptional, ContextPayload> {
    YELM_PAYLOAD_NAMES("Beta", "AllOptional");
    Optional<std::string> a;
    Optional<bool> b;
    template <class V>
    void fields(V& v) {
        v.field("a", a);
        v.field("b", b);
    }
};

// Keys declared out of byte order.
struct Unordered : BoundPayload<Unordered> {
    static constexpr char LOG_TAG[] = "Beta";
    int32_t b = 1;
    int32_t a = 2;
    int32_t underscore = 3;
    int32_t upper = 4;
    std::string utf8;
    template <class V>
    void fields(V& v) {
        v.field("b", b);
        v.field("a", a);
        v.field("_", underscore);
        v.field("B", upper);
        v.field("\xc3\xa9", utf8);
    }
};

// A field read through another converter and a field with a hand-written rule.
struct Irregular : BoundPayload<Irregular, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Beta", "Irregular");
    Alpha::Mode always{};
    Optional<std::vector<Alpha::Mode>> modes;
    Optional<std::string> pair;  // "a|b" on the wire as ["a","b"]
    int32_t guard = 0;           // written as required, but through a writer that refuses negatives

    static bool readPair(Optional<std::string>& f, const Json::Value& json) {
        if (json.isNull()) {
            return true;
        }
        f.emplace(std::string());
        if (!json.isArray() || json.size() != 2 || !json[0].isString() || !json[1].isString()) {
            return false;
        }
        f.value() = json[0].asString() + "|" + json[1].asString();
        return true;
    }
    static bool writePair(const Optional<std::string>& f, Json::Value& slot) {
        const std::string& s = f.value();
        size_t bar = s.find('|');
        slot.append(s.substr(0, bar));
        slot.append(bar == std::string::npos ? std::string() : s.substr(bar + 1));
        return true;
    }
    static bool readGuard(int32_t& f, const Json::Value& json) { return readInt(f, json); }
    static bool writeGuard(const int32_t& f, Json::Value& slot) {
        if (f < 0) {
            return false;
        }
        slot = f;
        return true;
    }

    template <class V>
    void fields(V& v) {
        v.field("always", always, returnZero);
        v.field("modes", modes, returnZero);
        v.custom("pair", pair, readPair, writePair);
        v.custom("guard", guard, readGuard, writeGuard);
    }
};

}  // namespace yelm::Beta

namespace yelm {
namespace {

using Beta::Sample;

Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(TextUtils::parseJson(text, value)) << text;
    return value;
}

std::string render(const Payload& payload, bool* ok = nullptr) {
    Json::Value out = "garbage";  // toJson replaces whatever out held
    bool result = payload.toJson(out);
    if (ok) {
        *ok = result;
    }
    std::string text;
    TextUtils::json2text(out, text);
    return text;
}

constexpr const char* kFullSample =
    R"({"big":5000000000,"branch":{"label":"l","leaf":{"name":"n"}},"count":3,"leaf":{"name":"x"},)"
    R"("leaves":[{"name":"p"}],"mode":"ON","raw":[1,"two"],"tags":["t"],"text":"hello"})";

TEST(FieldBindingTest, ReadsEveryFieldAndWritesTheSameTextBack) {
    Sample sample;
    ASSERT_TRUE(sample.fromJson(parse(kFullSample)));
    EXPECT_EQ("hello", sample.text);
    EXPECT_EQ(3, sample.count);
    EXPECT_EQ(5000000000LL, sample.big.value());
    EXPECT_EQ(Alpha::Mode{1}, sample.mode);
    EXPECT_EQ("n", sample.branch.value()->leaf->name);
    bool ok = false;
    EXPECT_EQ(kFullSample, render(sample, &ok));
    EXPECT_TRUE(ok);
}

TEST(FieldBindingTest, TakingFromTheInputReadsTheSameAndMovesRawValues) {
    const Json::Value original = parse(kFullSample);
    Json::Value given = original;
    Sample taken;
    ASSERT_TRUE(taken.fromJsonTaking(given));
    EXPECT_EQ(kFullSample, render(taken));
    EXPECT_TRUE(given["raw"].isNull());  // moved, not copied

    Sample copied;
    ASSERT_TRUE(copied.fromJson(original));  // a read-only input stays as it was
    EXPECT_EQ(kFullSample, render(copied));
    EXPECT_EQ(parse(kFullSample), original);
}

TEST(FieldBindingTest, MissingAndNullReadAlike) {
    // Each key in turn made absent, as missing and as null: required ones fail, optional ones succeed unset.
    struct Case {
        const char* key;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"text", false},
                                           {"count", false},
                                           {"big", true},
                                           {"mode", false},
                                           {"tags", true},
                                           {"leaf", false},
                                           {"branch", true},
                                           {"leaves", false},
                                           {"raw", false}}) {
        Json::Value missing = parse(kFullSample);
        missing.removeMember(c.key);
        Json::Value null = parse(kFullSample);
        null[c.key] = Json::Value();
        for (const Json::Value& input : {missing, null}) {
            SCOPED_TRACE(std::string(c.key) + (input.isMember(c.key) ? " null" : " missing"));
            Sample sample;
            EXPECT_EQ(c.ok, sample.fromJson(input));
        }
    }
}

TEST(FieldBindingTest, ReadingStopsAtTheFirstFailingField) {
    Sample sample;
    // "count" is refused: "text" before it keeps what it read, everything after keeps its initial value.
    EXPECT_FALSE(
        sample.fromJson(parse(R"({"text":"t","count":"3","big":1,"mode":"ON","tags":[],"leaf":{"name":"x"},
                                         "leaves":[],"raw":1})")));
    EXPECT_EQ("t", sample.text);
    EXPECT_EQ(0, sample.count);
    EXPECT_FALSE(sample.big.hasValue());
    EXPECT_EQ(Alpha::Mode{0}, sample.mode);
    EXPECT_FALSE(sample.tags.hasValue());
    EXPECT_EQ(nullptr, sample.leaf);
    EXPECT_TRUE(sample.raw.isNull());

    // An optional field of the wrong type fails too, and stays set.
    Sample other;
    EXPECT_FALSE(other.fromJson(parse(R"({"text":"t","count":1,"big":"x","mode":"ON"})")));
    ASSERT_TRUE(other.big.hasValue());
    EXPECT_EQ(0, other.big.value());
    EXPECT_EQ(Alpha::Mode{0}, other.mode);
}

TEST(FieldBindingTest, NonObjectInputReadsAsAllAbsentWithoutThrowing) {
    for (const char* json : {"[]", "[1]", R"("text")", "5", "true", "null"}) {
        SCOPED_TRACE(json);
        Sample sample;
        EXPECT_FALSE(sample.fromJson(parse(json)));
        Beta::AllOptional optional;
        EXPECT_TRUE(optional.fromJson(parse(json)));
        EXPECT_FALSE(optional.a.hasValue());
        Beta::Empty empty;
        EXPECT_TRUE(empty.fromJson(parse(json)));
    }
}

TEST(FieldBindingTest, ClassWithoutFieldsAcceptsAnythingAndWritesAnEmptyObject) {
    Beta::Empty empty;
    EXPECT_TRUE(empty.fromJson(parse(R"({"any":[1,2],"thing":null})")));
    bool ok = false;
    EXPECT_EQ("{}", render(empty, &ok));
    EXPECT_TRUE(ok);
}

TEST(FieldBindingTest, ANewPayloadWritesRequiredFieldsOnlyAndFailsOnItsNullObject) {
    testing::LogCapture logs;
    bool ok = true;
    // "leaf" is the first required object: it is written as null, logged, and nothing after it is written.
    EXPECT_EQ(R"({"count":0,"leaf":null,"mode":"OFF","text":""})", render(Sample(), &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Beta", "toJson: leaf not set!"));
    EXPECT_EQ(1u, logs.size());
}

TEST(FieldBindingTest, OptionalObjectSetWithoutAnObjectIsWrittenAsNull) {
    testing::LogCapture logs;
    Sample sample;
    sample.leaf = std::make_shared<Alpha::Leaf>();
    sample.branch.emplace(nullptr);
    sample.tags.emplace({});
    sample.leaves.push_back(nullptr);
    bool ok = false;
    EXPECT_EQ(
        R"({"branch":null,"count":0,"leaf":{"name":""},"leaves":[null],"mode":"OFF","raw":null,"tags":[],)"
        R"("text":""})",
        render(sample, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(0u, logs.size());
}

TEST(FieldBindingTest, ANestedFailureIsLoggedByTheNestedClassAndIgnoredByItsHolder) {
    testing::LogCapture logs;
    Sample sample;
    sample.leaf = std::make_shared<Alpha::Leaf>();
    sample.branch.emplace(std::make_shared<Alpha::Branch>());
    sample.branch.value()->label = "l";
    bool ok = false;
    std::string text = render(sample, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(std::string::npos, text.find(R"("branch":{"label":"l","leaf":null})")) << text;
    // The tag is the namespace of the class that holds the null field.
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Alpha", "toJson: leaf not set!"));
    EXPECT_EQ(0, logs.count(Logger::ERROR_LEVEL, "Beta", "toJson: leaf not set!"));
}

TEST(FieldBindingTest, OutputKeysAreInAscendingByteOrder) {
    // A non-ASCII key sorts after every ASCII one and is written escaped.
    EXPECT_EQ(R"({"B":4,"_":3,"a":2,"b":1,"\u00e9":""})", render(Beta::Unordered()));
}

TEST(FieldBindingTest, ConverterOverrideAndCustomFields) {
    Beta::Irregular irregular;
    ASSERT_TRUE(
        irregular.fromJson(parse(R"({"always":"ON","modes":["ON","OFF"],"pair":["x","y"],"guard":4})")));
    EXPECT_EQ(Alpha::Mode{0}, irregular.always);  // returnZero: every text is the first literal
    ASSERT_TRUE(irregular.modes.hasValue());
    EXPECT_EQ((std::vector<Alpha::Mode>{Alpha::Mode{0}, Alpha::Mode{0}}), irregular.modes.value());
    EXPECT_EQ("x|y", irregular.pair.value());
    bool ok = false;
    EXPECT_EQ(R"({"always":"OFF","guard":4,"modes":["OFF","OFF"],"pair":["x","y"]})", render(irregular, &ok));
    EXPECT_TRUE(ok);

    Beta::Irregular refused;
    EXPECT_FALSE(refused.fromJson(parse(R"({"always":1})")));  // still a string is required
    Beta::Irregular badPair;
    EXPECT_FALSE(badPair.fromJson(parse(R"({"always":"x","pair":"x|y","guard":1})")));
    EXPECT_EQ("", badPair.pair.value());
    EXPECT_EQ(0, badPair.guard);  // not read: reading stopped at "pair"

    // A custom writer is not called for an unset holder; its failure on a required field stops writing.
    testing::LogCapture logs;
    Beta::Irregular unset;
    unset.guard = -1;
    EXPECT_EQ(R"({"always":"OFF","guard":null})", render(unset, &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Beta", "toJson: guard not set!"));
}

TEST(FieldBindingTest, NameConstants) {
    EXPECT_EQ("Beta", Sample::NAMESPACE);
    EXPECT_EQ("Sample", Sample::NAME);
    EXPECT_EQ("Beta.Sample", Sample::FULL_NAME);
    EXPECT_STREQ("Beta", Sample::LOG_TAG);
}

}  // namespace
}  // namespace yelm
