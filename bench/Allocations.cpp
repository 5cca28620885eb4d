/*
 * Replaces the global operator new and delete and installs allocation hooks in Detour and Recast,
 * so both routes pass through Count on their way to the malloc family. Count adds to the total
 * only while g_countAllocations is on. Since the memory always comes from malloc or aligned_alloc,
 * a plain free releases it on either route.
 */
#include "Allocations.h"

#include <DetourAlloc.h>
#include <RecastAlloc.h>

#include <execinfo.h>
#include <unistd.h>
#include <cstdlib>
#include <new>

namespace {

void Count() {
  if (bench::g_countAllocations) {
    ++bench::g_allocations;
    if (std::getenv("BENCH_TRACE_ALLOC")) {
      // Off while tracing, so an operator new reached from here is neither counted nor traced in
      // turn, which could recurse.
      bench::g_countAllocations = false;
      void* frames[40];
      const int n = backtrace(frames, 40);
      // Writes straight to the descriptor, without allocating the strings that backtrace_symbols
      // would return.
      backtrace_symbols_fd(frames, n, 2);
      write(2, "----\n", 5);
      bench::g_countAllocations = true;
    }
  }
}

void* NavAllocate(std::size_t size) {
  Count();
  return std::malloc(size);
}
void* DetourAllocate(std::size_t size, dtAllocHint) { return NavAllocate(size); }
void* RecastAllocate(std::size_t size, rcAllocHint) { return NavAllocate(size); }
void NavFree(void* p) { std::free(p); }

// Installed before main, so before any mesh or crowd is made.
struct NavHooks {
  NavHooks() {
    dtAllocSetCustom(DetourAllocate, NavFree);
    rcAllocSetCustom(RecastAllocate, NavFree);
  }
} g_navHooks;

}  // namespace

// (GCC cannot see that these deletes pair with the new below.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  Count();
  // Zero becomes one byte, because malloc(0) may return null, which would be thrown as bad_alloc.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Over-aligned types (the query grid's proxies) come this way.
void* operator new(std::size_t size, std::align_val_t align) {
  Count();
  const auto a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment: with a = 64, 100 bytes become 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
