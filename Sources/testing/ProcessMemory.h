// Test only: this process's memory as the kernel counts it, for tests that bound what a hostile peer can make
// the process hold.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace testing_support {

// Under a sanitizer the resident size says nothing about what the code holds (AddressSanitizer keeps freed
// memory in quarantine, ThreadSanitizer adds shadow memory): bounds on it are checked in plain builds only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentSizeIsMeaningful = false;
#else
constexpr bool kResidentSizeIsMeaningful = true;
#endif

// A "Vm...:" line of /proc/self/status in bytes ("VmRSS" resident now, "VmHWM" the resident peak); 0 when
// absent.
inline size_t ProcessStatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            return std::stoull(line.substr(key.size() + 1)) * 1024;  // the kernel writes kB
        }
    }
    return 0;
}

inline size_t ResidentBytes() {
    return ProcessStatusBytes("VmRSS");
}

}  // namespace testing_support
