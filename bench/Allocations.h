#pragma once
// Heap allocations counted while a benchmark turns counting on: operator new, and Recast's and
// Detour's own allocators (the crowd allocates through them). Everywhere else in the benchmark
// program the plain allocator runs. With BENCH_TRACE_ALLOC set, each counted allocation also
// prints its call stack to standard error (link with -rdynamic to see the names).
#include <cstdint>

namespace bench {
inline std::uint64_t g_allocations = 0;
inline bool g_countAllocations = false;
}  // namespace bench
