/*
 * Owns one Mersenne Twister for the whole process, built and seeded on the first draw and locked
 * for each draw.
 */
#include "yelm/net/ProcessRandom.h"

#include <array>
#include <mutex>
#include <random>

#include "yelm/net/SecureRandom.h"

namespace yelm {
namespace {

struct Generator {
    Generator() {
        std::array<uint32_t, 8> seed{};
        SecureRandom::fill(seed.data(), seed.size() * sizeof(uint32_t));
        std::seed_seq sequence(seed.begin(), seed.end());
        engine.seed(sequence);
    }
    std::mutex mutex;
    std::mt19937 engine;  // GUARDED_BY(mutex)
};

Generator& generator() {
    // A local static is initialised once even when several threads make the first draw together.
    static Generator instance;
    return instance;
}

}  // namespace

uint32_t ProcessRandom::next() {
    Generator& g = generator();
    std::lock_guard<std::mutex> lock(g.mutex);
    return static_cast<uint32_t>(g.engine());
}

}  // namespace yelm
