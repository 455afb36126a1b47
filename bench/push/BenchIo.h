// The push benchmark's few I/O helpers, shared by its driver, its client processes and its floor sockets.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace push_bench {

// Moves all length bytes through step(pointer, remaining), a read or a write that returns the bytes it moved,
// 0 at the end, or < 0 with errno set; retries on EINTR. False once a step ends or fails.
template <class Step>
bool TransferAll(char* p, size_t length, Step step) {
    while (length > 0) {
        const auto n = step(p, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// This process's resident size in KiB, or -1.
inline int64_t ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atoll(line.c_str() + 6);
        }
    }
    return -1;
}

}  // namespace push_bench
