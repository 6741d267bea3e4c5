#pragma once
// Heap allocations counted for the benchmarks that must allocate nothing in steady state: linking
// AllocationCounter.cpp into a benchmark replaces the global operator new with a counting one.

namespace zel::bench {

// Allocations by every thread since the process started.
long long AllocationCount();
// Allocations by the calling thread (the main thread's work, whatever helper threads do).
long long ThreadAllocationCount();

}  // namespace zel::bench
