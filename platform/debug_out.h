// The debugger output of the push host: short narrow diagnostic lines for whoever watches the process (the
// callers put the "====> " prefix on each). On Linux they go to standard error, on
// Windows to OutputDebugStringW.
//
// Thread safety: any thread may write a line at any time; lines from several threads never interleave. They
// are written by standard error's own thread (yelm/base/LoggerWriter.h), in the order given.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes line and a line feed (unless line already ends with one) to standard error.
void DebugOutput(std::string_view line);

// Sends every later line (with its line feed) to sink instead of standard error; an empty sink restores
// standard error. The sink is called under a lock, one line at a time, on the writing thread. For tests.
void SetDebugOutputSink(std::function<void(const std::string&)> sink);

}  // namespace platform
