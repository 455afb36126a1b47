// Allocation for the voice-activity detector's records and buffers.
//
// Every buffer of the detector is zero-filled and comes from vadCalloc, so that a test can make a chosen
// allocation fail and check that the failure path gives back what it had taken. The hook is process-wide and
// meant for tests only; it is read atomically, and the detector allocates only in its init functions.
#pragma once

#include <cstddef>

namespace yelm {

// Must return zero-filled memory that std::free releases, or null.
using VadAllocFn = void* (*)(size_t count, size_t bytes);

// Zero-filled memory for count elements of the given size; null when the allocation fails or overflows.
void* vadCalloc(size_t count, size_t bytes);

// Typed form of vadCalloc.
template <typename T>
T* vadAllocArray(size_t count) {
    return static_cast<T*>(vadCalloc(count, sizeof(T)));
}

// Releases memory from vadCalloc; null is allowed.
void vadFree(void* p);

// Replaces the allocator (null restores std::calloc). Tests only.
void vadSetAllocHook(VadAllocFn hook);

}  // namespace yelm
