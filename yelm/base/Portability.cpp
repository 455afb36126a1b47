/*
 * Gives the engine one set of calls for thread ids, calendar time, paths, files and the user's
 * identity, with the Windows or the POSIX body chosen at compile time. The functions keep no
 * shared state, and those that can fail say so in the returned value. On Windows, paths are UTF-8
 * outside and UTF-16 at the system call, so widen() and narrow() convert at that border.
 */
#include "yelm/base/Portability.h"

#include <fcntl.h>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include <sddl.h>
#else
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <vector>

namespace yelm::portable {

uint64_t currentThreadId() {
#if defined(_WIN32)
    return static_cast<uint64_t>(::GetCurrentThreadId());
#else
    return static_cast<uint64_t>(::syscall(SYS_gettid));
#endif
}

bool localTime(std::time_t t, std::tm& out) {
#if defined(_WIN32)
    // The two variants differ in argument order and in their sign of success: zero here, a
    // non-null pointer below. Both fill the caller's struct, so threads share no static buffer.
    return ::localtime_s(&out, &t) == 0;
#else
    return ::localtime_r(&t, &out) != nullptr;
#endif
}

bool utcTime(std::time_t t, std::tm& out) {
#if defined(_WIN32)
    return ::gmtime_s(&out, &t) == 0;
#else
    return ::gmtime_r(&t, &out) != nullptr;
#endif
}

#if defined(_WIN32)
// Converts in two passes, the first only measuring. Invalid UTF-8 makes the measuring call return
// 0 and so yields an empty string, the same result as for empty input.
std::wstring widen(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                  nullptr, 0);
    if (n <= 0) {
        return std::wstring();
    }
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

namespace {

std::string narrow(const wchar_t* text, size_t length) {
    if (length == 0) {
        return std::string();
    }
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (n <= 0) {
        return std::string();
    }
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), &out[0], n, nullptr, nullptr);
    return out;
}

}  // namespace
#endif

std::string executablePath() {
#if defined(_WIN32)
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) {
            return std::string();
        }
        // A truncated result returns the full buffer size, so only a smaller n proves the path
        // complete. The buffer doubles from 260 (520, 1040 and so on) and the loop gives up after
        // a failed try with 33280.
        if (n < path.size()) {
            return narrow(path.data(), n);
        }
        if (path.size() >= 32768) {
            return std::string();
        }
        path.resize(path.size() * 2);
    }
#else
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no terminator, so the length has to come from n.
    return n <= 0 ? std::string() : std::string(path, static_cast<size_t>(n));
#endif
}

// Returns an index, or npos if there is no separator: "/a/b" gives 2.
size_t lastSeparator(const std::string& path) {
#if defined(_WIN32)
    return path.find_last_of("/\\");
#else
    return path.rfind('/');
#endif
}

int openForReading(const std::string& path) {
#if defined(_WIN32)
    std::wstring wide = widen(path);
    if (wide.empty()) {
        // _wopen is not reached for an empty or invalid path, so errno is set by hand.
        errno = ENOENT;
        return -1;
    }
    return ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
    // O_NOFOLLOW refuses a path whose last component is a symbolic link; O_NONBLOCK keeps the open
    // of a FIFO from waiting for a writer.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
#endif
}

UserId effectiveUserId() {
#if defined(_WIN32)
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return UserId();
    }
    UserId user;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // The call above passes no buffer and only asks for the size. If size stays 0, the condition
    // below stops before using the buffer.
    std::vector<BYTE> buffer(size);
    char* text = nullptr;
    // The Sid pointer refers into buffer, which must therefore outlive the conversion. The text is
    // allocated by the system and released with LocalFree.
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        user = text;
        ::LocalFree(text);
    }
    ::CloseHandle(token);
    return user;
#else
    return ::geteuid();
#endif
}

}  // namespace yelm::portable
