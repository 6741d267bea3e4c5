#pragma once
// Heap allocations counted for the benchmarks that must allocate nothing in steady state, and the
// bytes they hold for those with a memory bound: linking AllocationCounter.cpp into a benchmark
// replaces the global operator new with a counting one.

namespace zel::bench {

// Allocations by every thread since the process started.
long long AllocationCount();
// Allocations by the calling thread (the main thread's work, whatever helper threads do).
long long ThreadAllocationCount();
// Bytes held by operator new's blocks now (every thread), the most held since the last reset, and
// the reset to what is held now: a benchmark's peak memory of one piece of work.
long long LiveBytes();
long long PeakBytes();
void ResetPeakBytes();

}  // namespace zel::bench
