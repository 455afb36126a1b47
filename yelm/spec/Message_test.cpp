/*
 * Checks how headers, events, instructions and contexts render to JSON, and when the rendered text
 * is cached. Messages are assembled directly from header and payload objects, without the parsers.
 * They are rendered either by toJson into a new value, which the render helpers turn into text, or
 * by toJsonString, which keeps its first successful result. A payload whose required object is
 * null supplies the failures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/Context.h"
#include "yelm/spec/Event.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Instruction.h"
#include "yelm/spec/System/SystemPayloads.h"
#include "yelm/spec/testing/LogCapture.h"

namespace yelm::Gamma {

// A context whose rendering fails after writing "first": its required object is null.
struct Broken : BoundPayload<Broken, ContextPayload> {
    YELM_PAYLOAD_NAMES("Gamma", "Broken");
    std::string first = "kept";
    std::shared_ptr<System::DeviceVolume> volume;
    std::string last = "never";
    template <class V>
    void fields(V& v) {
        // The visiting order decides what a failed rendering leaves behind: "first" is written,
        // "volume" comes out as null, and "last" is not reached.
        v.field("first", first);
        v.field("volume", volume);
        v.field("last", last);
    }
};

}  // namespace yelm::Gamma

namespace yelm {
namespace {

std::string render(const Json::Value& value) {
    std::string text;
    TextUtils::json2text(value, text);
    return text;
}

template <class M>
std::string render(const M& message, bool* ok = nullptr) {
    // Starts as a null value, since toJson adds to whatever is already there.
    Json::Value out;
    bool result = message.toJson(out);
    if (ok) {
        *ok = result;
    }
    // Partial output is returned even after a failure, so callers that care must pass ok. The call
    // picks the plain Json::Value overload, which is preferred over this template, so it does not
    // recurse.
    return render(out);
}

// The header names are given by hand here and have to match the payload class.
std::shared_ptr<Event> makeAck(const std::string& id) {
    auto ack = std::make_shared<System::Ack>();
    ack->id = "i-1";
    ack->type = "t";
    return std::make_shared<Event>(std::make_shared<EventHeader>("System", "Ack", id), ack);
}

std::shared_ptr<Context> makeTheme(const std::string& id) {
    auto theme = std::make_shared<System::Theme>();
    theme->id.emplace(std::string(id));
    return std::make_shared<Context>(std::make_shared<ContextHeader>("System", "Theme"), theme);
}

TEST(MessageTest, EventWithoutContextsHasOnlyHeaderAndPayload) {
    bool ok = false;
    EXPECT_EQ(
        R"({"header":{"id":"e-1","name":"Ack","namespace":"System"},"payload":{"id":"i-1","type":"t"}})",
        render(*makeAck("e-1"), &ok));
    EXPECT_TRUE(ok);
}

// Contexts keep the order in which they were added. "context" comes before "header" only because
// keys are sorted.
TEST(MessageTest, EventContextsAreWrittenInListOrderBeforeTheHeader) {
    auto event = makeAck("e-1");
    event->addContext(makeTheme("dark"));
    event->addContext(makeTheme("light"));
    EXPECT_EQ(R"({"context":[{"header":{"name":"Theme","namespace":"System"},"payload":{"id":"dark"}},)"
              R"({"header":{"name":"Theme","namespace":"System"},"payload":{"id":"light"}}],)"
              R"("header":{"id":"e-1","name":"Ack","namespace":"System"},"payload":{"id":"i-1","type":"t"}})",
              *event->toJsonString());
}

// The event reports success although its only context fails. The half-written payload stays in the
// output, and the log line is the only sign of the failure.
TEST(MessageTest, AFailingContextDoesNotFailItsEvent) {
    testing::LogCapture logs;
    auto event = makeAck("e-1");
    event->addContext(std::make_shared<Context>(std::make_shared<ContextHeader>("Gamma", "Broken"),
                                                std::make_shared<Gamma::Broken>()));
    Json::Value out;
    EXPECT_TRUE(event->toJson(out));
    EXPECT_EQ(R"({"first":"kept","volume":null})", render(out["context"][0]["payload"]));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Gamma", "toJson: volume not set!"));
}

TEST(MessageTest, APayloadThatCannotBeRenderedFailsTheMessageAndCachesNothing) {
    testing::LogCapture logs;
    auto broken = std::make_shared<Gamma::Broken>();
    Context context(std::make_shared<ContextHeader>("Gamma", "Broken"), broken);
    bool ok = true;
    render(context, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(nullptr, context.toJsonString());
    EXPECT_EQ(nullptr, context.toJsonString());
    // One attempt through render and two through toJsonString make three log lines.
    EXPECT_EQ(3, logs.count(Logger::ERROR_LEVEL, "Gamma", "toJson: volume not set!"));  // rendered every time

    // The event shares the broken payload with the context. A failing payload of its own makes the
    // event fail, unlike a failing context.
    Event event(std::make_shared<EventHeader>("Gamma", "Broken", "e"), broken);
    EXPECT_EQ(nullptr, event.toJsonString());

    // Once it can be rendered, the text is made.
    broken->volume = std::make_shared<System::DeviceVolume>();
    // This is the context that failed before, so a failed attempt is not remembered.
    ASSERT_NE(nullptr, context.toJsonString());
}

TEST(MessageTest, RenderedTextIsCachedForGood) {
    auto event = makeAck("e-1");
    // Kept so that the later call can be compared by pointer, which proves that the same string is
    // returned and not an equal copy.
    const std::shared_ptr<std::string> first = event->toJsonString();
    ASSERT_NE(nullptr, first);
    // Changes the payload after the first rendering. The static cast relies on makeAck having
    // stored an Ack.
    std::static_pointer_cast<System::Ack>(event->getPayload())->id = "changed";
    EXPECT_EQ(first, event->toJsonString());
    EXPECT_EQ(std::string::npos, first->find("changed"));
}

TEST(MessageTest, InstructionHeaderWritesOnlyWhatIsSet) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(InstructionHeader&);
        const char* text;
    };
    // An unset dependence is left out of the text, but one set to a null pointer is written as
    // null. An empty dialog id or dependence id is written too, because being set is what counts.
    const Case cases[] = {
        {"bare", [](InstructionHeader&) {}, R"({"id":"i","name":"Ping","namespace":"System"})"},
        {"empty dialog id", [](InstructionHeader& h) { h.setDialogId(""); },
         R"({"dialog_id":"","id":"i","name":"Ping","namespace":"System"})"},
        {"dependence without predicate",
         [](InstructionHeader& h) {
             auto d = std::make_shared<InstructionDependence>();
             d->id = "7";
             h.setDependence(d);
         },
         R"({"dependence":{"id":"7"},"id":"i","name":"Ping","namespace":"System"})"},
        {"dependence with predicate",
         [](InstructionHeader& h) {
             auto d = std::make_shared<InstructionDependence>();
             d->predicate.emplace("done");
             h.setDependence(d);
         },
         R"({"dependence":{"id":"","predicate":"done"},"id":"i","name":"Ping","namespace":"System"})"},
        {"dependence without object", [](InstructionHeader& h) { h.setDependence(nullptr); },
         R"({"dependence":null,"id":"i","name":"Ping","namespace":"System"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new header for each case, so no setting leaks into the next.
        InstructionHeader header("System", "Ping", "i");
        c.set(header);
        Json::Value out;
        EXPECT_TRUE(header.toJson(out));
        EXPECT_EQ(c.text, render(out));
    }
}

TEST(MessageTest, HeadersAndFullNames) {
    EXPECT_EQ("System.Ack", EventHeader("System", "Ack", "1").getFullName());
    // The name may itself contain a dot, so a full name cannot be split back into its two parts
    // with certainty.
    EXPECT_EQ("BuiltinSkills.Translation.Settings",
              ContextHeader("BuiltinSkills", "Translation.Settings").getFullName());
    // A header adds to an object without clearing it, and refuses a value that cannot hold members.
    Json::Value out;
    out["extra"] = 1;
    EXPECT_TRUE(ContextHeader("System", "Theme").toJson(out));
    EXPECT_EQ(R"({"extra":1,"name":"Theme","namespace":"System"})", render(out));
    // An array has no named members, so toJson returns false before writing.
    Json::Value array(Json::arrayValue);
    EXPECT_FALSE(EventHeader("System", "Ack", "1").toJson(array));
}

TEST(MessageTest, InstructionRendersHeaderAndPayload) {
    auto ping = std::make_shared<System::Ping>();
    ping->id = "p";
    ping->type = "x";
    auto header = std::make_shared<InstructionHeader>("System", "Ping", "i-9");
    header->setDialogId("d-1");
    Instruction instruction(header, ping);
    EXPECT_EQ(R"({"header":{"dialog_id":"d-1","id":"i-9","name":"Ping","namespace":"System"},)"
              R"("payload":{"id":"p","type":"x"}})",
              *instruction.toJsonString());
}

}  // namespace
}  // namespace yelm
