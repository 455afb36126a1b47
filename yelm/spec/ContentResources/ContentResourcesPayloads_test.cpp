/*
 * Checks the three orders by registry row, by reads with unmatched, mistyped or missing values,
 * and by their enum literals, including the spelling of "UnSubscribe" with its capital S.
 */
#include "yelm/spec/ContentResources/ContentResourcesPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::ContentResources {
namespace {

TEST(ContentResourcesPayloadsTest, RegisteredClasses) {
    testing::expectRows(NAMESPACE,
                        {
                            {"Play", 'I', R"({"resource_qualifier":"PURCHASED","resource_type":"ALBUM"})"},
                            {"Play", 'I', R"({"resource_type":"UNKNOWN"})"},
                            {"Subscribe", 'I', R"({"resource_type":"ALBUM"})"},
                            {"UnSubscribe", 'I', R"({"resource_type":"ALBUM"})"},
                        });
    // Matching is exact, so "album" and "x" both become UNKNOWN and the read still succeeds. It
    // fails when the value is not a text, such as 2 or [], or when the required resource_type is
    // missing. The ALBUM read before the bad qualifier is kept.
    testing::expectCases(
        NAMESPACE, {
                       {"Play", R"({"resource_type":"album","resource_qualifier":"x"})", true,
                        R"({"resource_qualifier":"UNKNOWN","resource_type":"UNKNOWN"})"},
                       {"Play", R"({"resource_type":"ALBUM","resource_qualifier":2})", false,
                        R"({"resource_qualifier":"UNKNOWN","resource_type":"ALBUM"})"},
                       {"Subscribe", "{}", false, R"({"resource_type":"UNKNOWN"})"},
                       {"UnSubscribe", R"({"resource_type":[]})", false, R"({"resource_type":"UNKNOWN"})"},
                   });
    testing::expectLiterals<ResourceType>({"UNKNOWN", "ALBUM"});
    testing::expectLiterals<ResourceQualifier>({"UNKNOWN", "SUBSCRIBED", "PURCHASED"});
    EXPECT_EQ(ResourceQualifier{1}, resourceQualifierFromString("SUBSCRIBED"));
    EXPECT_EQ("ContentResources.UnSubscribe", UnSubscribe::FULL_NAME);
}

}  // namespace
}  // namespace yelm::ContentResources
