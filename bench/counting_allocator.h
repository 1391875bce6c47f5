#pragma once
// Replaces the global allocation operators of a benchmark executable with ones that count every
// allocation, so a benchmark can show a step makes none. Include it in exactly one source of the
// executable (each benchmark is one source).
//
// The operators hand out malloc'ed blocks and free them the same way; gcc cannot see that the
// replaced operators pair up.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<size_t> g_allocations{0};
}  // namespace bench

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
