#include <gtest/gtest.h>

#include <string>

#include "account/proto/push_request.pb.h"

namespace qo::orvane::push {
namespace {

std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

TEST(PushRequestTest, PushAndHelloBytes) {
    PushRequest push;
    push.set_type(1);
    push.set_authorization("a");
    push.set_instructions("b");
    EXPECT_EQ(push.SerializeAsString(), Unhex("08 01 12 01 61 1A 01 62"));
    EXPECT_EQ(push.GetTypeName(), "qo.orvane.push.PushRequest");

    for (const char* hello : {"", "08 00"}) {
        PushRequest parsed;
        parsed.set_type(5);
        ASSERT_TRUE(parsed.ParseFromString(Unhex(hello))) << hello;
        EXPECT_EQ(parsed.type(), 0) << hello;
    }
}

TEST(PushRequestTest, TypeIsInt32OnTheWire) {
    PushRequest negative;
    negative.set_type(-1);
    EXPECT_EQ(negative.SerializeAsString(), Unhex("08 FF FF FF FF FF FF FF FF FF 01"));

    PushRequest wide;
    ASSERT_TRUE(wide.ParseFromString(Unhex("08 81 80 80 80 10")));  // 2^32 + 1
    EXPECT_EQ(wide.type(), 1);
}

TEST(PushRequestTest, ReadFailures) {
    for (const char* bad : {"12 01 FF", "1A 02 C0 AF", "12 05 61", "08", "00", "0C"}) {
        PushRequest parsed;
        EXPECT_FALSE(parsed.ParseFromString(Unhex(bad))) << bad;
    }
}

TEST(PushRequestTest, UnknownFieldsComeBackAfterTheKnownOnes) {
    PushRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(Unhex("20 07 08 01")));
    EXPECT_EQ(parsed.type(), 1);
    EXPECT_EQ(parsed.SerializeAsString(), Unhex("08 01 20 07"));
}

}  // namespace
}  // namespace qo::orvane::push
