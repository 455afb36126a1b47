// The payload tables' inputs as seeds of the payload fuzzer. When ORVANE_PAYLOAD_SEEDS names a directory,
// every payload a table hands to a registered class is written there as one seed: its wire name, a line feed
// and the payload text (the fuzzer's input form). A seed is named after its content, so writing the seeds
// again gives the same files. scripts/fuzz --seeds does this for the committed corpus.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace yelm::testing {

inline void recordSeed(const std::string& ns, const std::string& name, const std::string& payload) {
    const char* dir = std::getenv("ORVANE_PAYLOAD_SEEDS");
    if (dir == nullptr || *dir == '\0') {
        return;
    }
    const std::string seed = ns + "." + name + "\n" + payload;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char byte : seed) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(hash));
    std::ofstream(std::string(dir) + "/" + ns + "." + name + "-" + suffix, std::ios::binary) << seed;
}

}  // namespace yelm::testing
