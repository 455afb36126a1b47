// Test helper shared by the payload-namespace tests: table-driven checks of a namespace's registry rows and
// of its classes' fromJson/toJson. Every check collects the log lines it causes and expects none at warning
// level or above unless it says so.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <cctype>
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
        if (std::islower(static_cast<unsigned char>(row.kind))) {
            EXPECT_TRUE(created->fromJson(parse(R"({"id":1,"x":[null],"payload":{}})")));
            EXPECT_EQ("{}", render(*created));
        }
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

// Every literal of E reads back as its own value, and the table has count literals.
template <class E>
void expectLiterals(size_t count) {
    EXPECT_EQ(count, enumLiterals(E{}).size());
    for (size_t i = 0; i < count; ++i) {
        const E value = static_cast<E>(i);
        EXPECT_EQ(value, enumFromText<E>(enumToText(value))) << enumToText(value);
    }
    EXPECT_EQ("", enumToText(static_cast<E>(count)));
    EXPECT_EQ("", enumToText(static_cast<E>(-1)));
}

}  // namespace yelm::testing
