// Test helper of the Template namespace's tests: tables of nested classes, which the registry does not
// create.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/spec/Payload.h"
#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/testing/FuzzSeeds.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Template::testing {

using ::yelm::testing::expectLiterals;
using ::yelm::testing::expectNestedRows;
using ::yelm::testing::expectRows;
using ::yelm::testing::LogCapture;
using ::yelm::testing::make;
using ::yelm::testing::NestedRow;
using ::yelm::testing::parse;
using ::yelm::testing::render;

// One payload read into a new object of a nested class, then written back.
struct NestedCase {
    const char* name;
    std::shared_ptr<Payload> (*make)();
    std::string input;
    bool ok;                         // fromJson's result
    std::string written;             // toJson of the object afterwards
    const char* unsetKey = nullptr;  // the required object at which that toJson fails, if any
};

// written is what toJson of object gives: it succeeds without a log line, or fails at unsetKey with one
// "not set!" line naming it.
inline void expectWritten(const Payload& object, const std::string& written, const char* unsetKey) {
    LogCapture logs(Logger::WARN_LEVEL);
    EXPECT_EQ(written, render(object, unsetKey == nullptr));
    if (unsetKey == nullptr) {
        EXPECT_EQ(0u, logs.size());
    } else {
        EXPECT_EQ(1u, logs.size());
        EXPECT_EQ(
            1, logs.count(Logger::ERROR_LEVEL, "Template", std::string("toJson: ") + unsetKey + " not set!"));
    }
}

inline void expectNestedCases(const std::vector<NestedCase>& cases) {
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.name + (" " + c.input));
        std::shared_ptr<Payload> object = c.make();
        {
            LogCapture logs(Logger::WARN_LEVEL);
            EXPECT_EQ(c.ok, object->fromJson(parse(c.input)));
            EXPECT_EQ(0u, logs.size());
        }
        expectWritten(*object, c.written, c.unsetKey);
    }
}

// The same for a registered class, created from its name.
struct CardCase {
    const char* name;
    std::string input;
    bool ok;
    std::string written;
    const char* unsetKey = nullptr;
};

inline void expectCards(const std::vector<CardCase>& cases) {
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name + (" " + c.input));
        std::shared_ptr<Payload> card;
        ASSERT_TRUE(createPayload("Template", c.name, card));
        ::yelm::testing::recordSeed("Template", c.name, c.input);
        {
            LogCapture logs(Logger::WARN_LEVEL);
            EXPECT_EQ(c.ok, card->fromJson(parse(c.input)));
            EXPECT_EQ(0u, logs.size());
        }
        expectWritten(*card, c.written, c.unsetKey);
    }
}

// toJson of object fails at unsetKey, with written as its partial output.
inline void expectUnset(const Payload& object, const std::string& written, const char* unsetKey) {
    expectWritten(object, written, unsetKey);
}

// What a new object writes: its required fields at their initial values, up to the first required object,
// which stands as null and fails toJson with one "not set!" line; the keys after it are not written. make is
// null for a registered class, which the registry creates from its name.
struct NewRow {
    const char* name;
    std::shared_ptr<Payload> (*make)();
    const char* written;
    const char* unsetKey;  // nullptr: toJson succeeds
};

inline void expectNewObjects(const std::vector<NewRow>& rows) {
    for (const NewRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Payload> object;
        if (row.make != nullptr) {
            object = row.make();
        } else {
            ASSERT_TRUE(createPayload("Template", row.name, object));
        }
        expectWritten(*object, row.written, row.unsetKey);
    }
}

}  // namespace yelm::Template::testing
