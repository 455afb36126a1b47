// Test helper shared by the payload-namespace tests: table-driven checks of a namespace's registry rows and
// of its classes' fromJson/toJson. Every check collects the log lines it causes and expects none at warning
// level or above unless it says so.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Payload.h"
#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/testing/FuzzSeeds.h"
#include "yelm/spec/testing/LogCapture.h"

namespace yelm::testing {

inline Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(TextUtils::parseJson(text, value)) << text;
    return value;
}

// The compact text of payload's toJson, whose result must be expectWritten.
inline std::string render(const Payload& payload, bool expectWritten = true) {
    Json::Value out;
    EXPECT_EQ(expectWritten, payload.toJson(out));
    std::string text;
    TextUtils::json2text(out, text);
    return text;
}

// A registered class: its wire name, its kind as the catalogue gives it (E event, I instruction, C context;
// lower case for a class without fields) and a representative payload written compactly with its keys in byte
// order, as the message builders render it.
struct Row {
    const char* name;
    char kind;
    const char* payload;
};

// A table's payload gives each number field a value that only a field of its own width keeps: 7 to an int,
// 4294967296 to an int64, 0.5 to a float, 0.10000000000000001 to a double. From every 7 and every 0.5 among
// the payload's members (alone, or as every element of a list) two more reads follow, one field at a time: an
// int must refuse 2147483648, and a float given 0.1 must write it as 0.10000000149011612 (a field built wider
// than the protocol's type keeps both). make gives a new object of the row's class.
inline void expectWidths(const std::function<std::shared_ptr<Payload>()>& make, const std::string& payload) {
    const Json::Value row = parse(payload);
    if (!row.isObject()) {
        return;
    }
    // value made wide where the row holds narrow, whether the member is a number or a list of numbers.
    const auto widen = [](Json::Value member, const Json::Value& narrow, const Json::Value& wide) {
        if (member == narrow) {
            return wide;
        }
        if (!member.isArray() || member.empty()) {
            return Json::Value();
        }
        for (Json::Value& element : member) {
            if (!(element == narrow)) {
                return Json::Value();
            }
            element = wide;
        }
        return member;
    };
    for (const std::string& key : row.getMemberNames()) {
        SCOPED_TRACE(key);
        const Json::Value tooWide = widen(row[key], Json::Value(7), Json::Value(Json::UInt64(2147483648u)));
        if (!tooWide.isNull()) {
            Json::Value input = row;
            input[key] = tooWide;
            EXPECT_FALSE(make()->fromJson(input)) << "an int field keeps 2147483648";
        }
        const Json::Value tenth = widen(row[key], Json::Value(0.5), Json::Value(0.1));
        if (!tenth.isNull()) {
            Json::Value input = row;
            input[key] = tenth;
            std::shared_ptr<Payload> object = make();
            EXPECT_TRUE(object->fromJson(input));
            Json::Value written = row;
            written[key] = widen(row[key], Json::Value(0.5), Json::Value(static_cast<double>(0.1f)));
            std::string expected;
            TextUtils::json2text(written, expected);
            EXPECT_EQ(expected, render(*object)) << "a float field keeps 0.1 as a double";
        }
    }
}

// Each row's class is created from its wire name as the kind of payload it is, and its payload survives a
// trip through the parser of that kind and back to the very same text. A class without fields also accepts
// any object and writes {}.
inline void expectRows(const std::string& ns, const std::vector<Row>& rows) {
    LogCapture logs(Logger::WARN_LEVEL);
    for (const Row& row : rows) {
        SCOPED_TRACE(ns + "." + row.name);
        std::shared_ptr<Payload> created;
        ASSERT_TRUE(createPayload(ns, row.name, created));
        recordSeed(ns, row.name, row.payload);
        const std::string header = std::string(R"("name":")") + row.name + R"(","namespace":")" + ns + '"';
        const std::string payload = std::string(R"("payload":)") + row.payload + '}';
        switch (std::toupper(static_cast<unsigned char>(row.kind))) {
            case 'E': {
                EXPECT_NE(nullptr, dynamic_cast<EventPayload*>(created.get()));
                const std::string text = R"({"header":{"id":"e-1",)" + header + "}," + payload;
                std::shared_ptr<Event> event;
                ASSERT_TRUE(buildEventFromString(text, event)) << text;
                ASSERT_NE(nullptr, event->toJsonString());
                EXPECT_EQ(text, *event->toJsonString());
                break;
            }
            case 'I': {
                EXPECT_NE(nullptr, dynamic_cast<InstructionPayload*>(created.get()));
                const std::string text = R"({"header":{"id":"i-1",)" + header + "}," + payload;
                std::shared_ptr<Instruction> instruction;
                ASSERT_TRUE(buildInstructionFromString(text, instruction)) << text;
                ASSERT_NE(nullptr, instruction->toJsonString());
                EXPECT_EQ(text, *instruction->toJsonString());
                break;
            }
            case 'C': {
                EXPECT_NE(nullptr, dynamic_cast<ContextPayload*>(created.get()));
                const std::string text = "{\"header\":{" + header + "}," + payload;
                std::shared_ptr<Context> context;
                ASSERT_TRUE(buildContextFromJson(parse(text), context)) << text;
                ASSERT_NE(nullptr, context->toJsonString());
                EXPECT_EQ(text, *context->toJsonString());
                break;
            }
            default:
                ADD_FAILURE() << "unknown kind " << row.kind;
        }
        expectWidths(
            [&] {
                std::shared_ptr<Payload> object;
                createPayload(ns, row.name, object);
                return object;
            },
            row.payload);
        if (std::islower(static_cast<unsigned char>(row.kind))) {
            EXPECT_TRUE(created->fromJson(parse(R"({"id":1,"x":[null],"payload":{}})")));
            EXPECT_EQ("{}", render(*created));
        }
    }
    EXPECT_EQ(0u, logs.size());
}

template <class T>
std::shared_ptr<Payload> make() {
    return std::make_shared<T>();
}

// A nested class (or any class, made directly) read from its payload and written back to the same text.
struct NestedRow {
    const char* name;
    std::shared_ptr<Payload> (*make)();
    const char* payload;
};

inline void expectNestedRows(const std::vector<NestedRow>& rows) {
    LogCapture logs(Logger::WARN_LEVEL);
    for (const NestedRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Payload> object = row.make();
        EXPECT_TRUE(object->fromJson(parse(row.payload)));
        EXPECT_EQ(row.payload, render(*object));
        expectWidths(row.make, row.payload);
    }
    EXPECT_EQ(0u, logs.size());
}

// One payload read into a new object of a registered class, then written back.
struct Case {
    const char* name;     // registered name
    const char* input;    // the payload object
    bool ok;              // fromJson's result
    const char* written;  // toJson of the object afterwards (which succeeds)
};

inline void expectCases(const std::string& ns, const std::vector<Case>& cases) {
    LogCapture logs(Logger::WARN_LEVEL);
    for (const Case& c : cases) {
        SCOPED_TRACE(ns + "." + c.name + " " + c.input);
        std::shared_ptr<Payload> payload;
        ASSERT_TRUE(createPayload(ns, c.name, payload));
        recordSeed(ns, c.name, c.input);
        EXPECT_EQ(c.ok, payload->fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(*payload));
    }
    EXPECT_EQ(0u, logs.size());
}

// E's literal table is exactly texts, in value order, as the protocol spells them: each text reads as its
// value and each value writes its text; a value past either end writes "".
template <class E>
void expectLiterals(const std::vector<std::string>& texts) {
    EXPECT_EQ(texts.size(), enumLiterals(E{}).size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const E value = static_cast<E>(i);
        EXPECT_EQ(texts[i], enumToText(value));
        EXPECT_EQ(value, enumFromText<E>(texts[i])) << texts[i];
    }
    EXPECT_EQ("", enumToText(static_cast<E>(texts.size())));
    EXPECT_EQ("", enumToText(static_cast<E>(-1)));
}

}  // namespace yelm::testing
