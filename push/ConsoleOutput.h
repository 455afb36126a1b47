// Standard output of the push host's adapters: the short status lines the capabilities print for whoever runs
// the host in a console.
//
// Thread safety: any thread may write at any time; each text is one piece, so texts never interleave. The
// texts are written by the standard output's own thread (yelm/base/LoggerWriter.h), in the order given,
// among the engine logger's lines there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writes text as it is (the callers end their lines themselves) to standard output.
void ConsoleOutput(std::string_view text);

// Sends every later text to sink instead of standard output; an empty sink restores standard output. The
// sink is called under a lock, on the writing thread. For tests.
void SetConsoleOutputSink(std::function<void(const std::string&)> sink);
