#include "yelm/spec/Shortcut/ShortcutPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Shortcut {
namespace {

using testing::expectCases;

TEST(ShortcutPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"GetCoverInfo", 'E', R"({"id":"s","param":{"k":"v"}})"},
                                       {"Skill", 'C', R"({"id":"s","params":[1,"a"]})"},
                                   });
}

TEST(ShortcutPayloadsTest, EachClassReadsItsOwnKey) {
    expectCases(NAMESPACE, {
                               {"Skill", R"({"id":"s","param":{"k":"v"}})", true, R"({"id":"s"})"},
                               {"GetCoverInfo", R"({"id":"s","params":{"k":"v"}})", true, R"({"id":"s"})"},
                               {"Skill", R"({"id":"s","params":0})", true, R"({"id":"s","params":0})"},
                               {"Skill", R"({"id":"s","params":null})", true, R"({"id":"s"})"},
                               {"GetCoverInfo", R"({"id":"s","param":""})", true, R"({"id":"s","param":""})"},
                               {"GetCoverInfo", R"({"param":{}})", false, R"({"id":""})"},
                               {"Skill", R"({"id":5})", false, R"({"id":""})"},
                           });
}

}  // namespace
}  // namespace yelm::Shortcut
