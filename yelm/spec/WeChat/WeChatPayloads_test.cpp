#include "yelm/spec/WeChat/WeChatPayloads.h"

#include <gtest/gtest.h>

#include <memory>

#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::WeChat {
namespace {

TEST(WeChatPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"Cancel", 'i', "{}"},
                                       {"ReadMessage", 'I', R"({"contacts":["mum","dad"],"number":7})"},
                                       {"ReadMessage", 'I', R"({"contacts":[],"number":0})"},
                                       {"SendLocation", 'I', R"({"contacts":["a"]})"},
                                       {"SendMessage", 'I', R"({"contacts":["a"],"text":"on my way"})"},
                                       {"SendMessage", 'I', R"({"contacts":[]})"},
                                       {"SendPhoto", 'I', R"({"contacts":[]})"},
                                       {"SendVoiceMessage", 'I', R"({"contacts":["b","c"],"text":""})"},
                                   });
}

TEST(WeChatPayloadsTest, Fields) {
    testing::expectCases(
        NAMESPACE,
        {
            {"ReadMessage", R"({"contacts":[]})", false, R"({"contacts":[],"number":0})"},
            {"ReadMessage", R"({"contacts":["a",1],"number":2})", false, R"({"contacts":[],"number":0})"},
            {"ReadMessage", R"({"contacts":"a","number":2})", false, R"({"contacts":[],"number":0})"},
            {"SendMessage", R"({"contacts":["a"],"text":5})", false, R"({"contacts":["a"],"text":""})"},
            {"SendPhoto", "{}", false, R"({"contacts":[]})"},
            {"SendLocation", R"({"contacts":[null]})", false, R"({"contacts":[]})"},
        });

    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "UpdateLocal", payload));
    EXPECT_EQ(nullptr, payload);
    EXPECT_EQ("WeChat.SendVoiceMessage", SendVoiceMessage::FULL_NAME);
}

}  // namespace
}  // namespace yelm::WeChat
