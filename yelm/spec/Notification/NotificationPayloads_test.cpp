#include "yelm/spec/Notification/NotificationPayloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Notification {
namespace {

using testing::expectCases;
using testing::LogCapture;
using testing::parse;
using testing::render;

constexpr char kLogo[] = R"({"description":"l","sources":[]})";

TEST(NotificationPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"General", 'I',
             R"({"action":{"confirm_action":{"url":"l"},"enable_back":true,"enable_confirm":false},)"
             R"("channel_name":"c","duration":5000,"guide":"g","image":{"description":"i","sources":[]},)"
             R"("logo":{"description":"l","sources":[]},"message":"m","secondary_message":"s"})"},
        });
    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "GeneralUIAction", payload));
}

TEST(NotificationPayloadsTest, ScalarFields) {
    const std::string logo = kLogo;
    const std::string head = R"({"channel_name":"c","message":"m","guide":"g",)";
    const std::string action = R"("action":{"enable_back":false,"enable_confirm":true})";
    const std::string big = head + R"("duration":1099511627776,"logo":)" + logo + "," + action + "}";
    const std::string real = head + R"("duration":1.5,"logo":)" + logo + "," + action + "}";
    const std::string text = head + R"("duration":"1","logo":)" + logo + "," + action + "}";
    const std::string second =
        head + R"("duration":1,"logo":)" + logo + "," + action + R"(,"secondary_message":2})";
    const std::string written =
        R"({"action":{"enable_back":false,"enable_confirm":true},"channel_name":"c",)";
    const std::string bigWritten =
        written + R"("duration":1099511627776,"guide":"g","logo":)" + logo + R"(,"message":"m"})";
    const std::string secondWritten =
        written + R"("duration":1,"guide":"g","logo":)" + logo + R"(,"message":"m","secondary_message":""})";
    expectCases(NAMESPACE, {
                               {"General", big.c_str(), true, bigWritten.c_str()},
                               {"General", second.c_str(), false, secondWritten.c_str()},
                           });

    // A duration that is not a whole number stops the read before the logo, which then cannot be written.
    LogCapture logs(Logger::WARN_LEVEL);
    for (const std::string& input : {real, text}) {
        General general;
        EXPECT_FALSE(general.fromJson(parse(input))) << input;
        EXPECT_EQ(R"({"channel_name":"c","duration":0,"guide":"g","logo":null,"message":"m"})",
                  render(general, false));
    }
    EXPECT_EQ(2, logs.count(Logger::ERROR_LEVEL, "Notification", "toJson: logo not set!"));
}

TEST(NotificationPayloadsTest, RequiredObjects) {
    const std::string logo = kLogo;
    const std::string head = R"({"channel_name":"c","message":"m","guide":"g","duration":1,"logo":)" + logo;
    struct Row {
        std::string input;
        std::string written;
        const char* unsetKey;
    };
    const std::string withoutAction =
        R"({"action":null,"channel_name":"c","duration":1,"guide":"g","logo":)" + logo + R"(,"message":"m"})";
    const std::vector<Row> rows = {
        {"{}", R"({"channel_name":"","duration":0,"guide":"","logo":null,"message":""})", "logo"},
        {head + "}", withoutAction, "action"},
        {head + R"(,"action":{"enable_back":true}})", withoutAction, "action"},
        {head + R"(,"action":{"enable_back":true,"enable_confirm":"no"}})", withoutAction, "action"},
        {head + R"(,"action":{"enable_back":true,"enable_confirm":true,"confirm_action":[]}})", withoutAction,
         "action"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        General general;
        LogCapture logs(Logger::WARN_LEVEL);
        EXPECT_FALSE(general.fromJson(parse(row.input)));
        EXPECT_EQ(row.written, render(general, false));
        EXPECT_EQ(1u, logs.size());
        EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Notification",
                                std::string("toJson: ") + row.unsetKey + " not set!"));
    }

    // Both missing: "logo" is the one reported.
    General general;
    general.action = std::make_shared<GeneralUIAction>();
    LogCapture logs(Logger::WARN_LEVEL);
    EXPECT_EQ(R"({"channel_name":"","duration":0,"guide":"","logo":null,"message":""})",
              render(general, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Notification", "toJson: logo not set!"));
    EXPECT_EQ(1u, logs.size());
}

}  // namespace
}  // namespace yelm::Notification
