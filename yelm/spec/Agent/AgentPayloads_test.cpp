#include "yelm/spec/Agent/AgentPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/spec/Alerts/AlertsPayloads.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/testing/FuzzSeeds.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Agent {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(AgentPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"Answer", 'I', R"({"answer":{"list":[1,null],"text":"hi"}})"},
                                       {"Query", 'I', R"({"query":"what time is it"})"},
                                   });
    testing::expectRows(NAMESPACE,
                        {{"Answer", 'I', R"({"answer":0})"}, {"Answer", 'I', R"({"answer":"x"})"}});
}

TEST(AgentPayloadsTest, AnswerAndQueryFields) {
    expectCases(NAMESPACE, {
                               {"Answer", "{}", false, R"({"answer":null})"},
                               {"Answer", R"({"answer":null})", false, R"({"answer":null})"},
                               {"Answer", R"({"answer":{}})", true, R"({"answer":{}})"},
                               {"Answer", R"({"answer":[]})", true, R"({"answer":[]})"},
                               {"Query", "{}", false, R"({"query":""})"},
                               {"Query", R"({"query":5})", false, R"({"query":""})"},
                               {"Query", "[1]", false, R"({"query":""})"},
                           });
}

// The forwarded message is a JSON text inside the payload; it comes out as an object.
TEST(AgentPayloadsTest, ForwardParsesTheInstructionText) {
    const std::string inner =
        R"({"header":{"dialog_id":"d-2","id":"in-1","name":"Ping","namespace":"System"},)"
        R"("payload":{"id":"p","type":"t"}})";
    Json::Value payload(Json::objectValue);
    payload["forward"] = inner;
    payload["target"] = "TV";
    std::string payloadText;
    TextUtils::json2text(payload, payloadText);
    testing::recordSeed(NAMESPACE, "Forward", payloadText);

    const std::string text =
        R"({"header":{"id":"i-1","name":"Forward","namespace":"Agent"},"payload":)" + payloadText + "}";
    std::shared_ptr<Instruction> instruction;
    ASSERT_TRUE(buildInstructionFromString(text, instruction));
    auto forward = std::dynamic_pointer_cast<Forward>(instruction->getPayload());
    ASSERT_NE(nullptr, forward);
    EXPECT_EQ(Target{1}, forward->target);
    ASSERT_NE(nullptr, forward->forward);
    EXPECT_EQ("System.Ping", forward->forward->getHeader()->getFullName());
    EXPECT_EQ(R"({"forward":)" + inner + R"(,"target":"TV"})", render(*forward));
    ASSERT_NE(nullptr, instruction->toJsonString());
    EXPECT_EQ(R"({"header":{"id":"i-1","name":"Forward","namespace":"Agent"},"payload":{"forward":)" + inner +
                  R"(,"target":"TV"}})",
              *instruction->toJsonString());
}

TEST(AgentPayloadsTest, ForwardOfAnAlert) {
    const std::string text =
        R"({"header":{"id":"i-2","name":"Forward","namespace":"Agent"},"payload":{"forward":)"
        R"("{\"header\":{\"namespace\":\"Alerts\",\"name\":\"SetAlert\",\"id\":\"a-1\"},)"
        R"(\"payload\":{\"id\":\"x\",\"type\":\"ALARM\",\"datetime\":\"07:00\"}}","target":"TV"}})";
    std::shared_ptr<Instruction> instruction;
    ASSERT_TRUE(buildInstructionFromString(text, instruction));
    auto forward = std::dynamic_pointer_cast<Forward>(instruction->getPayload());
    ASSERT_NE(nullptr, forward);
    EXPECT_EQ(Target{1}, forward->target);
    ASSERT_NE(nullptr, forward->forward);
    EXPECT_EQ("Alerts.SetAlert", forward->forward->getHeader()->getFullName());
    auto alert = std::dynamic_pointer_cast<Alerts::SetAlert>(forward->forward->getPayload());
    ASSERT_NE(nullptr, alert);
    EXPECT_EQ(Alerts::AlertType{1}, alert->type);
    EXPECT_EQ(R"({"forward":{"header":{"id":"a-1","name":"SetAlert","namespace":"Alerts"},)"
              R"("payload":{"datetime":"07:00","id":"x","type":"ALARM"}},"target":"TV"})",
              render(*forward));
}

TEST(AgentPayloadsTest, ForwardWithoutAnInstruction) {
    struct Case {
        const char* input;
        bool ok;
        int target;
    };
    const Case cases[] = {
        // Not an instruction's text: the read goes on with a null instruction.
        {R"({"forward":{"header":{"id":"x","name":"Ping","namespace":"System"},"payload":{}},"target":"TV"})",
         true, 1},
        {R"({"forward":"not json","target":"REMOTE_CONTROLLER"})", true, 2},
        {R"({"forward":"{\"header\":{\"id\":\"x\",\"name\":\"Nope\",\"namespace\":\"System\"},\"payload\":)"
         R"({}}",)"
         R"("target":"TV"})",
         true, 1},
        {R"({"forward":7,"target":"tv"})", true, 0},
        {R"({"forward":"x"})", false, 0},
        {R"({"forward":"x","target":1})", false, 0},
        {R"({"target":"TV"})", false, 0},
        {R"({"forward":null,"target":"TV"})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        testing::recordSeed(NAMESPACE, "Forward", c.input);
        Forward forward;
        EXPECT_EQ(c.ok, forward.fromJson(parse(c.input)));
        EXPECT_EQ(nullptr, forward.forward);
        EXPECT_EQ(Target{c.target}, forward.target);

        testing::LogCapture logs;
        EXPECT_EQ(R"({"forward":null})", render(forward, false));
        EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Agent", "toJson: forward not set!"));
    }

    // A forwarded instruction read before stays only until a read without one.
    Forward forward;
    ASSERT_TRUE(forward.fromJson(
        parse(R"({"forward":"{\"header\":{\"id\":\"x\",\"name\":\"Heartbeat\",\"namespace\":\"System\"},)"
              R"(\"payload\":{}}","target":"TV"})")));
    ASSERT_NE(nullptr, forward.forward);
    EXPECT_EQ(R"({"forward":{"header":{"id":"x","name":"Heartbeat","namespace":"System"},"payload":{}},)"
              R"("target":"TV"})",
              render(forward));
    EXPECT_FALSE(forward.fromJson(parse(R"({"target":"TV"})")));
    EXPECT_EQ(nullptr, forward.forward);
}

TEST(AgentPayloadsTest, ConvertersAndNames) {
    testing::expectLiterals<Target>({"UNKNOWN", "TV", "REMOTE_CONTROLLER"});
    EXPECT_EQ(Target{0}, targetFromString("tv"));
    EXPECT_EQ("REMOTE_CONTROLLER", targetToString(Target{2}));
    EXPECT_EQ("Agent.Forward", Forward::FULL_NAME);
    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "Agent.Answer", payload));
    EXPECT_FALSE(createPayload(NAMESPACE, "answer", payload));
    EXPECT_FALSE(createPayload("agent", "Answer", payload));
    ASSERT_TRUE(createPayload(NAMESPACE, "Answer", payload));
    EXPECT_TRUE(std::dynamic_pointer_cast<Answer>(payload)->answer.isNull());
}

}  // namespace
}  // namespace yelm::Agent
