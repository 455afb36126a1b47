#include "yelm/spec/GPS/GPSPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::GPS {
namespace {

TEST(GPSPayloadsTest, RegisteredClassesRoundTrip) {
    // Each row also reads a payload with keys of its own and writes {}.
    testing::expectRows(NAMESPACE, {
                                       {"Switch", 'i', "{}"},
                                       {"TurnOff", 'i', "{}"},
                                       {"TurnOn", 'i', "{}"},
                                   });
}

}  // namespace
}  // namespace yelm::GPS
