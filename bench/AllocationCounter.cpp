/*
 * Replaces the global operator new and delete with versions over malloc and free that keep running
 * totals. Each new adds to a process-wide and a per-thread count and to the live bytes, and may
 * raise the peak; each delete takes its bytes off again. The functions at the end read these
 * totals.
 */
#include "AllocationCounter.h"

#include <malloc.h>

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
// Bytes held by the blocks of operator new now, and the most held since the last reset.
std::atomic<long long> gLiveBytes{0};
std::atomic<long long> gPeakBytes{0};

void Release(void* p) noexcept {
    if (!p) return;
    // The size has to be read before the free, and by the same measure as in operator new, or the
    // live bytes would drift.
    gLiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
    // malloc(0) may return null, which would look like a failure here.
    if (void* p = std::malloc(size ? size : 1)) {
        const long long live = gLiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
                               static_cast<long long>(malloc_usable_size(p));
        long long peak = gPeakBytes.load(std::memory_order_relaxed);
        // A failed exchange reloads `peak`, so the loop ends once this thread's value is stored or
        // another's is as high.
        while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace zel::bench {

long long AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
long long ThreadAllocationCount() { return tAllocations; }
long long LiveBytes() { return gLiveBytes.load(std::memory_order_relaxed); }
long long PeakBytes() { return gPeakBytes.load(std::memory_order_relaxed); }
void ResetPeakBytes() { gPeakBytes.store(gLiveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace zel::bench
