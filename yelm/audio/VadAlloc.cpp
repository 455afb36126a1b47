#include "yelm/audio/VadAlloc.h"

#include <atomic>
#include <cstdlib>

namespace yelm {
namespace {

std::atomic<VadAllocFn> gAllocHook{nullptr};

}  // namespace

void* vadCalloc(size_t count, size_t bytes) {
    // calloc takes zero sizes inconsistently across C libraries; one byte keeps "null means failure".
    if (count == 0 || bytes == 0) {
        count = 1;
        bytes = 1;
    }
    VadAllocFn hook = gAllocHook.load(std::memory_order_acquire);
    return hook ? hook(count, bytes) : std::calloc(count, bytes);
}

void vadFree(void* p) {
    std::free(p);
}

void vadSetAllocHook(VadAllocFn hook) {
    gAllocHook.store(hook, std::memory_order_release);
}

}  // namespace yelm
