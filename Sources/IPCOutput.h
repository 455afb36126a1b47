// Where the pipe framework's few diagnostic lines go: standard output, unless a test diverts them.
#pragma once

#include <functional>
#include <string>

// Formats one diagnostic text (it carries its own line breaks) and writes it with one call. Any thread.
// (mingw's plain printf archetype is the Microsoft one; the build there uses the C99 formats.)
#if defined(_WIN32)
void IPCPrint(const char* fmt, ...) __attribute__((format(gnu_printf, 1, 2)));
#else
void IPCPrint(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
#endif

// Sends every later text to sink instead of standard output; an empty sink restores standard output. The sink
// is called under a lock, one text at a time, on the printing thread. For tests.
void SetIPCOutputSink(std::function<void(const std::string&)> sink);

// A pipe name as these lines print it: each character below 0x80 as itself, any other as '?'.
std::string PrintablePipeName(const std::wstring& pipeName);
