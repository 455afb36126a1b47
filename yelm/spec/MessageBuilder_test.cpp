/*
 * Exercises the builders that turn payload objects or JSON text into events, instructions and
 * contexts, and checks what they leave behind when they refuse. A refused call leaves its out
 * parameter as it was. Text that does not parse fails without a log line, while text that parses
 * but has the wrong shape logs one line when read as an event and none when read as an
 * instruction. The LogCapture objects are created before the calls they watch, since the counts
 * cover what is logged during their lifetime. Expected renderings list members in sorted key
 * order, as JsonCpp stores them.
 */
#include "yelm/spec/MessageBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "yelm/spec/System/SystemPayloads.h"
#include "yelm/spec/testing/LogCapture.h"

namespace yelm {
namespace {

// These texts are handed to LogCapture::count with their trailing newline. Only the
// name-or-namespace text has a space after its colon, so the spelling has to follow the builder's
// character for character.
constexpr const char* kHeaderNotCorrect = "build event from string failed:header not correct\n";
constexpr const char* kNameNotCorrect =
    "build event from string failed: event name or namespace not correct\n";
constexpr const char* kPayloadNotCorrect = "build event from string failed:payload not correct\n";
constexpr const char* kContextNotCorrect = "build event from string failed:context not correct\n";
constexpr const char* kEventSuccess = "build event from string success\n";

// Carries both payload fields because a Ping with an id alone is refused, as a later test shows.
constexpr const char* kPing =
    R"({"header":{"namespace":"System","name":"Ping","id":"i-1"},"payload":{"id":"p-1","type":"ping"}})";

// nested(2) gives "[[]]". The tests use 1001 levels, one more than the default nesting limit of
// JsonCpp's reader, which reports the excess by throwing rather than by returning false. The depth
// must not be negative, since it becomes a string length.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Texts that are no message of any kind; none of them may throw.
const std::vector<std::string>& unparsable() {
    // Built on the first call and then shared by reference. Single quotes and NaN are in the list
    // because the reader's default settings refuse them, and the last text reaches the depth limit
    // inside a member instead of at the root.
    static const std::vector<std::string> texts{"",
                                                "not json",
                                                "{\"header\":",
                                                "{'a':1}",
                                                "[NaN]",
                                                nested(1001),
                                                "{\"header\":" + nested(1001) + "}"};
    return texts;
}

// The caller passes only the payload and an id. Namespace and name come from the payload's class,
// so an Ack yields "System" and "Ack".
TEST(MessageBuilderTest, BuildEventStampsTheClassNames) {
    auto ack = std::make_shared<System::Ack>();
    std::shared_ptr<Event> event;
    // An ASSERT, because the lines below dereference the event.
    ASSERT_TRUE(buildEvent(ack, "e-7", event));
    EXPECT_EQ("System", event->getHeader()->getNamespace());
    EXPECT_EQ("Ack", event->getHeader()->getName());
    EXPECT_EQ("e-7", event->getHeader()->getId());
    EXPECT_EQ(ack, event->getPayload());  // shared, not copied
    EXPECT_TRUE(event->getContexts().empty());

    // A second pointer to the first message. After the null payload is refused, comparing with it
    // tells an untouched out parameter from one that was reset or replaced.
    std::shared_ptr<Event> kept = event;
    EXPECT_FALSE(buildEvent(std::shared_ptr<System::Ack>(), "e-8", event));
    EXPECT_EQ(kept, event);
}

// An empty dialog id still counts as set and is rendered as "dialog_id":"", while the dependence,
// which nobody sets, stays out of the text.
TEST(MessageBuilderTest, BuildInstructionSetsTheDialogIdEvenWhenEmpty) {
    std::shared_ptr<Instruction> instruction;
    ASSERT_TRUE(buildInstruction(std::make_shared<System::Pong>(), "i-1", "", instruction));
    ASSERT_TRUE(instruction->getHeader()->getDialogId().hasValue());
    EXPECT_EQ("", instruction->getHeader()->getDialogId().value());
    EXPECT_FALSE(instruction->getHeader()->getDependence().hasValue());
    EXPECT_EQ(R"({"header":{"dialog_id":"","id":"i-1","name":"Pong","namespace":"System"},"payload":{}})",
              *instruction->toJsonString());

    // A null payload is refused here as well, although its static type would be enough to name the
    // class.
    std::shared_ptr<Instruction> kept = instruction;
    EXPECT_FALSE(buildInstruction(std::shared_ptr<System::Pong>(), "i-2", "d", instruction));
    EXPECT_EQ(kept, instruction);
}

TEST(MessageBuilderTest, TextThatDoesNotParseGivesFalseSilently) {
    // One capture spans the whole loop, so the final size of 0 covers all texts and all three
    // calls made for each.
    testing::LogCapture logs;
    // The header names do not match the payload class. That does not matter here, as the two kept
    // messages serve only for pointer comparison.
    auto keptEvent = std::make_shared<Event>(std::make_shared<EventHeader>("a", "b", "c"),
                                             std::make_shared<System::Ack>());
    auto keptInstruction = std::make_shared<Instruction>(std::make_shared<InstructionHeader>("a", "b", "c"),
                                                         std::make_shared<System::Pong>());
    for (const std::string& text : unparsable()) {
        // Cut to 40 characters because the nested texts run to more than 2000.
        SCOPED_TRACE(text.substr(0, 40));
        // Copied anew for each text, so a pointer replaced in one round would not carry over into
        // the next.
        std::shared_ptr<Event> event = keptEvent;
        EXPECT_FALSE(buildEventFromString(text, event));
        EXPECT_EQ(keptEvent, event);
        std::shared_ptr<Instruction> instruction = keptInstruction;
        EXPECT_FALSE(buildInstructionFromString(text, instruction));
        EXPECT_EQ(keptInstruction, instruction);
        // The overload without an out parameter reports the same refusal as a null pointer.
        EXPECT_EQ(nullptr, buildInstructionFromString(text));
    }
    EXPECT_EQ(0u, logs.size());
}

// All these texts are valid JSON, so they get past the parser and fail at a later check. Each one
// names the check expected to refuse it through its log line.
TEST(MessageBuilderTest, MalformedEventsAreRefusedWithTheirLogLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    // A missing payload, a payload that is no object and a root that is no object all count as
    // header failures. The class lookup is case-sensitive, so "system" fails where "System" is
    // found. The last case has a good header and a known class but an Ack payload without "type",
    // so only the payload check refuses it.
    const Case cases[] = {
        {R"({"header":{"namespace":"System","name":"Ack"},"payload":{"id":"1","type":"t"}})",
         kHeaderNotCorrect},
        {R"({"header":{"namespace":"System","name":"Ack","id":1},"payload":{"id":"1","type":"t"}})",
         kHeaderNotCorrect},
        {R"({"header":{"namespace":"System","name":"Ack","id":"e"},"payload":[]})", kHeaderNotCorrect},
        {R"({"header":{"namespace":"System","name":"Ack","id":"e"}})", kHeaderNotCorrect},
        {R"({"header":["System","Ack","e"],"payload":{}})", kHeaderNotCorrect},
        {R"([{"header":{"namespace":"System","name":"Ack","id":"e"},"payload":{}}])", kHeaderNotCorrect},
        {"5", kHeaderNotCorrect},
        {R"({"header":{"namespace":"System","name":"Nope","id":"e"},"payload":{}})", kNameNotCorrect},
        {R"({"header":{"namespace":"system","name":"Ack","id":"e"},"payload":{}})", kNameNotCorrect},
        {R"({"header":{"namespace":"Common","name":"UserInfo","id":"e"},"payload":{}})", kNameNotCorrect},
        {R"({"header":{"namespace":"System","name":"Ack","id":"e"},"payload":{"id":"1"}})",
         kPayloadNotCorrect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case makes the counts below start from zero.
        testing::LogCapture logs;
        std::shared_ptr<Event> event;
        EXPECT_FALSE(buildEventFromString(c.text, event));
        EXPECT_EQ(nullptr, event);
        EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Event", c.line));
        // Together with the count above, this proves that the expected line was written and that
        // nothing else was.
        EXPECT_EQ(1u, logs.size());

        std::shared_ptr<Instruction> instruction;
        EXPECT_FALSE(buildInstructionFromString(c.text, instruction));  // the same checks, silently
        EXPECT_EQ(nullptr, instruction);
        // The size is still 1, the event's own line, so the instruction parser added none.
        EXPECT_EQ(1u, logs.size());
    }
}

// Three contexts go in and the middle one has an unknown name. It costs one error line, the other
// two keep their order and close the gap, and the event still succeeds with its debug line, which
// makes two lines in total.
TEST(MessageBuilderTest, EventContextsThatDoNotBuildAreSkipped) {
    testing::LogCapture logs;
    std::shared_ptr<Event> event;
    ASSERT_TRUE(buildEventFromString(
        R"({"header":{"namespace":"System","name":"Ack","id":"e-1"},"payload":{"id":"i","type":"t"},"context":[)"
        R"({"header":{"namespace":"System","name":"Theme"},"payload":{"id":"a"}},)"
        R"({"header":{"namespace":"System","name":"NoSuchContext"},"payload":{}},)"
        R"({"header":{"namespace":"System","name":"DisplayState"},"payload":{"is_dark_mode":true}}]})",
        event));
    // Stops the test before the indexed reads below if a context is absent.
    ASSERT_EQ(2u, event->getContexts().size());
    EXPECT_EQ("Theme", event->getContexts()[0]->getHeader()->getName());
    EXPECT_EQ("DisplayState", event->getContexts()[1]->getHeader()->getName());
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Event", kContextNotCorrect));
    EXPECT_EQ(1, logs.count(Logger::DEBUG_LEVEL, "Event", kEventSuccess));
    EXPECT_EQ(2u, logs.size());
}

// The first text holds six bad entries: a number, a null, an array, a header without a name, a
// payload that is an array and an id of the wrong type. Each is skipped with its own error line.
TEST(MessageBuilderTest, EveryKindOfBadContextIsSkippedAndAContextThatIsNoArrayIgnored) {
    testing::LogCapture logs;
    std::shared_ptr<Event> event;
    ASSERT_TRUE(buildEventFromString(
        R"({"header":{"namespace":"System","name":"Ack","id":"e"},"payload":{"id":"i","type":"t"},"context":[)"
        R"(1,null,[],{"header":{"namespace":"System"},"payload":{}},)"
        R"({"header":{"namespace":"System","name":"Theme"},"payload":[]},)"
        R"({"header":{"namespace":"System","name":"Theme"},"payload":{"id":5}}]})",
        event));
    EXPECT_TRUE(event->getContexts().empty());
    EXPECT_EQ(6, logs.count(Logger::ERROR_LEVEL, "Event", kContextNotCorrect));

    // A "context" member that is an object, a string or null is not treated as a bad entry. The
    // event builds with an empty list.
    for (const char* context : {R"({})", R"("x")", "null"}) {
        std::string text = std::string(R"({"header":{"namespace":"System","name":"Ack","id":"e"},)") +
                           R"("payload":{"id":"i","type":"t"},"context":)" + context + "}";
        ASSERT_TRUE(buildEventFromString(text, event)) << text;
        EXPECT_TRUE(event->getContexts().empty());
    }
    // The capture has been running since the start of the test, so a count that stays at 6 shows
    // that the three texts above logged no context error.
    EXPECT_EQ(6, logs.count(Logger::ERROR_LEVEL, "Event", kContextNotCorrect));
}

TEST(MessageBuilderTest, EventRoundTrip) {
    // Keys are written in sorted order at every level, because the rendering sorts them. Any other
    // order would parse equally well but fail the comparison.
    const std::string text =
        R"({"context":[{"header":{"name":"Theme","namespace":"System"},"payload":{"id":"a"}}],)"
        R"("header":{"id":"e-1","name":"Ack","namespace":"System"},"payload":{"id":"i","type":"t"}})";
    std::shared_ptr<Event> event;
    ASSERT_TRUE(buildEventFromString(text, event));
    EXPECT_EQ(text, *event->toJsonString());
}

TEST(MessageBuilderTest, CommentsInARawValueNeverReachTheRendering) {
    std::shared_ptr<Event> event;
    // An ordinary literal rather than a raw one, because \n has to be a real newline to end the //
    // comment. Otherwise the comment would swallow the rest of the text.
    ASSERT_TRUE(
        buildEventFromString("{\"header\":{\"namespace\":\"System\",\"name\":\"PhoneLag\",\"id\":\"e\"},"
                             "\"payload\":{\"diagnose\":\"CLIENT\",\"data\":[1, // one\n 2 /* two */]}}",
                             event));
    EXPECT_EQ(R"({"header":{"id":"e","name":"PhoneLag","namespace":"System"},"payload":{"data":[1,2],)"
              R"("diagnose":"CLIENT"}})",
              *event->toJsonString());
}

// Shows which optional header members are taken, converted or dropped. None of these variants
// makes the instruction fail.
TEST(MessageBuilderTest, InstructionHeaderExtras) {
    struct Case {
        const char* header;  // members after namespace, name and id
        // The text beside a false flag is never compared, so its "" is only a filler.
        bool hasDialogId;
        const char* dialogId;
        bool hasDependence;
        const char* dependenceId;
        bool hasPredicate;
    };
    // A dialog_id must be a string, so 5 leaves it unset. A dependence id is converted instead: 7
    // becomes "7", true becomes "true" and 2.5 becomes "2.5", while an array, an object or a
    // missing id gives "". The dependence itself must be an object, and a predicate that is not a
    // string is dropped without losing the dependence.
    const Case cases[] = {
        {"", false, "", false, "", false},
        {R"(,"dialog_id":"d-1")", true, "d-1", false, "", false},
        {R"(,"dialog_id":5)", false, "", false, "", false},
        {R"(,"dialog_id":null)", false, "", false, "", false},
        {R"(,"dependence":{"id":7})", false, "", true, "7", false},
        {R"(,"dependence":{"id":"x","predicate":"done"})", false, "", true, "x", true},
        {R"(,"dependence":{"id":true,"predicate":3})", false, "", true, "true", false},
        {R"(,"dependence":{"id":2.5})", false, "", true, "2.5", false},
        {R"(,"dependence":{"id":[1,2]})", false, "", true, "", false},
        {R"(,"dependence":{"id":{"a":1}})", false, "", true, "", false},
        {R"(,"dependence":{})", false, "", true, "", false},
        {R"(,"dependence":"x")", false, "", false, "", false},
        {R"(,"dependence":[{"id":"x"}])", false, "", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // The case text starts with its own comma because it is spliced in directly after the id.
        // The empty case therefore leaves a plain three-member header.
        std::string text = std::string(R"({"header":{"namespace":"System","name":"Ping","id":"i-1")") +
                           c.header + R"(},"payload":{"id":"p","type":"t"}})";
        std::shared_ptr<Instruction> instruction;
        ASSERT_TRUE(buildInstructionFromString(text, instruction));
        const InstructionHeader& header = *instruction->getHeader();
        EXPECT_EQ("i-1", header.getId());
        // The flag is asserted before value() is read, so a mismatch ends the test instead of
        // reading an unset optional.
        ASSERT_EQ(c.hasDialogId, header.getDialogId().hasValue());
        if (c.hasDialogId) {
            EXPECT_EQ(c.dialogId, header.getDialogId().value());
        }
        ASSERT_EQ(c.hasDependence, header.getDependence().hasValue());
        if (c.hasDependence) {
            const auto& dependence = header.getDependence().value();
            // The optional can be set and still hold a null pointer, so this check is separate
            // from hasValue().
            ASSERT_NE(nullptr, dependence);
            EXPECT_EQ(c.dependenceId, dependence->id);
            EXPECT_EQ(c.hasPredicate, dependence->predicate.hasValue());
        }
    }
}

TEST(MessageBuilderTest, InstructionParsingFollowsTheReadersDefaults) {
    // Comments are allowed and text after the message is ignored.
    std::shared_ptr<Instruction> instruction;
    ASSERT_TRUE(buildInstructionFromString(std::string("// frame\n") + kPing + " trailing", instruction));
    // The instruction holds its payload through a base pointer. The cast gives null if the lookup
    // created any other class.
    auto ping = std::dynamic_pointer_cast<System::Ping>(instruction->getPayload());
    ASSERT_NE(nullptr, ping);
    EXPECT_EQ("p-1", ping->id);
    EXPECT_EQ(
        R"({"header":{"id":"i-1","name":"Ping","namespace":"System"},"payload":{"id":"p-1","type":"ping"}})",
        *instruction->toJsonString());

    // Any registered class is taken, whatever kind of message carries it.
    ASSERT_TRUE(buildInstructionFromString(
        R"({"header":{"namespace":"System","name":"Ack","id":"i"},"payload":{"id":"a","type":"b"}})",
        instruction));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<System::Ack>(instruction->getPayload()));

    // A payload that its class refuses refuses the message.
    std::shared_ptr<Instruction> kept = instruction;
    // This Ping lacks "type". The refusal must also leave the Ack instruction from the step above
    // in place.
    EXPECT_FALSE(buildInstructionFromString(
        R"({"header":{"namespace":"System","name":"Ping","id":"i"},"payload":{"id":"a"}})", instruction));
    EXPECT_EQ(kept, instruction);
    EXPECT_NE(nullptr, buildInstructionFromString(kPing));
}

// A context header needs no id, but it does need a string name, and the payload must be an object
// that its class accepts.
TEST(MessageBuilderTest, BuildContextFromJson) {
    struct Case {
        const char* json;
        bool ok;
    };
    // DeviceState accepts an empty payload, while Theme refuses an id that is a number. The cases
    // after that break the outer shape or name an unknown class.
    const Case cases[] = {
        {R"({"header":{"namespace":"System","name":"Theme"},"payload":{"id":"a"}})", true},
        {R"({"header":{"namespace":"System","name":"DeviceState"},"payload":{}})", true},
        {R"({"header":{"namespace":"System","name":"Theme"},"payload":{"id":1}})", false},
        {R"({"header":{"namespace":"System","name":"Theme"},"payload":null})", false},
        {R"({"header":{"namespace":"System","name":"Theme"}})", false},
        {R"({"header":{"namespace":"System"},"payload":{}})", false},
        {R"({"header":{"namespace":"System","name":5},"payload":{}})", false},
        {R"({"header":"System.Theme","payload":{}})", false},
        {R"({"header":{"namespace":"System","name":"Unknown"},"payload":{}})", false},
        {R"([{"header":{"namespace":"System","name":"Theme"},"payload":{}}])", false},
        {R"("text")", false},
        {"null", false},
    };
    testing::LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Json::Value json;
        // Every text, even a bare string or null, has to parse, so a false result below comes from
        // the context builder and not from the reader.
        ASSERT_TRUE(TextUtils::parseJson(c.json, json));
        std::shared_ptr<Context> context;
        EXPECT_EQ(c.ok, buildContextFromJson(json, context));
        // The pointer starts out null for each case, so it is set exactly when the call succeeds.
        EXPECT_EQ(c.ok, context != nullptr);
    }
    // Called directly, the builder is silent about refused contexts. Only the event parser's tests
    // expect an error line for them.
    EXPECT_EQ(0u, logs.size());
}

// Four threads make 300 rounds each, 1200 parses and renderings in all, with no lock around them
// in the test.
TEST(MessageBuilderTest, ParsersRunConcurrently) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Captures the counter by reference, which is sound because the threads are joined before
        // it goes out of scope. kRounds is a constant and needs no capture.
        threads.emplace_back([&failures] {
            for (int i = 0; i < kRounds; ++i) {
                std::shared_ptr<Instruction> instruction;
                // The second test runs only if the build succeeded, so a null instruction is not
                // dereferenced.
                if (!buildInstructionFromString(kPing, instruction) || !instruction->toJsonString()) {
                    ++failures;
                }
            }
        });
    }
    // Joining comes before the count is read, and destroying a thread that is still joinable would
    // terminate the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0, failures.load());
}

}  // namespace
}  // namespace yelm
