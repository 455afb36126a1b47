// Test only: the library log level the tests run with. Errors and warnings by default; the environment
// variable ORVANE_TEST_LWS_LOG_LEVEL names another (7, errors, warnings and notices, is the engine's own), so
// that a run can exercise the library's logging as the engine does.
#pragma once

#include <libwebsockets.h>

#include <cstdlib>

#include "yelm/base/Logger.h"
#include "yelm/net/LwsGuard.h"

namespace yelm {
namespace testing {

inline void setTestLwsLogLevel() {
    int level = LLL_ERR | LLL_WARN;
    if (const char* named = std::getenv("ORVANE_TEST_LWS_LOG_LEVEL")) {
        level = std::atoi(named);
    }
    LwsGuard::setLogLevel(level, Logger::lwsLogEmit);
}

}  // namespace testing
}  // namespace yelm
