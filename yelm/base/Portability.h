// The few things the Linux and the Windows builds spell differently; everything else is the same code.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#if !defined(_WIN32)
#include <sys/types.h>
#endif

// printf-style checking. mingw's plain `printf` archetype is the Microsoft one, which rejects %zu and %lld;
// the build defines __USE_MINGW_ANSI_STDIO=1, so the C99 formats are the ones actually used there.
#if defined(_WIN32)
#define YELM_PRINTF_FORMAT(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#else
#define YELM_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#endif

namespace yelm::portable {

// The operating system's id of the calling thread (the one its tools show).
uint64_t currentThreadId();

// Broken-down local and UTC time of t; false when t cannot be represented.
bool localTime(std::time_t t, std::tm& out);
bool utcTime(std::time_t t, std::tm& out);

// The full path of the running executable (UTF-8), or "" when it cannot be found.
std::string executablePath();
// The position of the last directory separator in a path ('/', and '\\' too on Windows), or npos.
size_t lastSeparator(const std::string& path);

#if defined(_WIN32)
// A UTF-8 text (a path) as the UTF-16 of the wide Windows functions; "" when it is empty or not UTF-8.
std::wstring widen(const std::string& text);
#endif

// Opens a file read-only for the engine's own checks: never blocks on a FIFO, and on Linux follows no symbolic
// link (ELOOP). The path is UTF-8. -1 with errno set on failure; close it with ::close.
int openForReading(const std::string& path);

// A user as file ownership names it: a uid, or on Windows a SID in its text form ("S-1-5-...").
#if defined(_WIN32)
using UserId = std::string;
#else
using UserId = uid_t;
#endif
// The user this process runs as: the effective uid, or on Windows the user of the process's token; "" there
// when the token cannot be read.
UserId effectiveUserId();

}  // namespace yelm::portable
