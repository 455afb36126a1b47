#include "yelm/spec/Selector/SelectorPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Selector {
namespace {

using testing::expectCases;
using testing::parse;

TEST(SelectorPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE,
                        {
                            {"Select", 'I', R"({"index":7,"name":"n","target":"MAP_NAVIGATION_LIST"})"},
                        });
    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "select", payload));
}

TEST(SelectorPayloadsTest, EveryFieldIsOptional) {
    expectCases(NAMESPACE, {
                               {"Select", "{}", true, "{}"},
                               {"Select", R"({"index":null,"name":null,"target":null})", true, "{}"},
                               {"Select", R"({"index":-1})", true, R"({"index":-1})"},
                               {"Select", R"({"target":"CONTACT_LIST"})", true, R"({"target":"UNKNOWN"})"},
                               {"Select", R"({"index":"1","name":"n"})", false, R"({"index":0})"},
                               {"Select", R"({"index":2147483648})", false, R"({"index":0})"},
                               {"Select", R"({"index":1,"name":"n","target":1})", false,
                                R"({"index":1,"name":"n","target":"UNKNOWN"})"},
                           });

    Select select;
    ASSERT_TRUE(select.fromJson(parse(R"({"target":"MAP_NAVIGATION_LIST"})")));
    EXPECT_EQ(Target{1}, select.target.value());
    EXPECT_FALSE(select.index.hasValue());
}

TEST(SelectorPayloadsTest, Converters) {
    testing::expectLiterals<Target>({"UNKNOWN", "MAP_NAVIGATION_LIST"});
    EXPECT_EQ("MAP_NAVIGATION_LIST", targetToString(Target{1}));
    EXPECT_EQ("Selector.Select", Select::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Selector
