#include "platform/host_paths.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace platform {
namespace {

// Paths longer than this are not worth following.
constexpr size_t kMaxPathBytes = 1 << 20;

}  // namespace

std::string HostExecutablePath() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return std::string();
        }
        // readlink does not say whether it cut the text: a full buffer may be a cut one.
        if (static_cast<size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(n));
        }
        if (buffer.size() >= kMaxPathBytes) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string DirectoryOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

std::string GetHostDirectory() {
    const std::string executable = HostExecutablePath();
    return executable.empty() ? std::string() : DirectoryOfPath(executable);
}

std::string CurrentDirectory() {
    // glibc allocates a buffer of the right size.
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    return cwd ? std::string(cwd.get()) : std::string();
}

}  // namespace platform
