#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// GCC flags the free() in the replaced delete as mismatched once it inlines both operators.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::atomic<long long> gAllocations{0};
thread_local long long tAllocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zel::bench {

long long AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
long long ThreadAllocationCount() { return tAllocations; }

}  // namespace zel::bench
