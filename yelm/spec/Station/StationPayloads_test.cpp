#include "yelm/spec/Station/StationPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Station {
namespace {

using testing::expectCases;

TEST(StationPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE,
                        {{"DisplayDetails", 'E', R"({"id":"st-1","offset":7,"ref":"home","version":7})"}});
}

TEST(StationPayloadsTest, DisplayDetails) {
    expectCases(NAMESPACE, {
                               {"DisplayDetails", "{}", false, R"({"id":""})"},
                               {"DisplayDetails", R"({"id":"s"})", true, R"({"id":"s"})"},
                               {"DisplayDetails", R"({"id":"s","offset":20.0,"version":-1})", true,
                                R"({"id":"s","offset":20,"version":-1})"},
                               // "ref" fails after the numbers were read, and stays set to the empty text.
                               {"DisplayDetails", R"({"id":"s","offset":1,"version":2,"ref":5})", false,
                                R"({"id":"s","offset":1,"ref":"","version":2})"},
                               {"DisplayDetails", R"({"id":"s","offset":1.5,"version":2,"ref":"r"})", false,
                                R"({"id":"s","offset":0})"},
                               {"DisplayDetails", R"({"id":"s","version":2147483648})", false,
                                R"({"id":"s","version":0})"},
                               {"DisplayDetails", R"({"id":7,"offset":1})", false, R"({"id":""})"},
                           });
}

}  // namespace
}  // namespace yelm::Station
