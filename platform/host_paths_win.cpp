// Host paths on Windows: GetModuleFileNameW of the executable, GetCurrentDirectoryW; handed out in UTF-8.
#include <windows.h>

#include <vector>

#include "platform/host_paths.h"

namespace platform {
namespace {

constexpr DWORD kMaxPathChars = 32768;  // the longest path the system takes

std::string Utf8(const wchar_t* text, size_t length) {
    if (length == 0) {
        return std::string();
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return std::string();
    }
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), bytes, nullptr, nullptr);
    return out;
}

}  // namespace

std::string HostExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return std::string();
        }
        // A full buffer means the path was cut.
        if (n < buffer.size()) {
            return Utf8(buffer.data(), n);
        }
        if (buffer.size() >= kMaxPathChars) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string DirectoryOfPath(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(0, slash);
}

std::string GetHostDirectory() {
    const std::string executable = HostExecutablePath();
    return executable.empty() ? std::string() : DirectoryOfPath(executable);
}

std::string CurrentDirectory() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return std::string();
    }
    std::vector<wchar_t> buffer(needed);
    const DWORD n = GetCurrentDirectoryW(needed, buffer.data());
    return n == 0 || n >= needed ? std::string() : Utf8(buffer.data(), n);
}

}  // namespace platform
