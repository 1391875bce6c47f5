#pragma once
// Recycled blocks for the small objects every road agent builds at its spawn and drops at its
// removal: its plan's tasks (some forty for a visitor) and its behaviours. The general heap made
// those allocations the larger part of a spawn pass; here a freed block waits in a free list of
// its size class (16-byte steps up to 512 bytes) for the next agent's plan. Larger blocks go
// straight to the heap. Lists are per thread, and a thread's idle blocks are freed when it ends;
// a block is one heap allocation of its own, so it may be freed on another thread than the one
// that made it. Under AddressSanitizer nothing is kept, so misuse of a freed task still shows.

#include <cstddef>

namespace fernwake::walkers {

class PlanBlockPool {
 public:
  static void* Allocate(std::size_t size);
  static void Release(void* block, std::size_t size) noexcept;
  // Idle blocks this thread keeps (diagnostics and tests).
  static std::size_t IdleBlocks();
};

// Base of the pooled classes: their allocations, of any subclass, go through the pool. Deletion
// must go through a virtual destructor (or the exact class), so the sized delete sees the block's
// real size.
struct PlanBlockAllocated {
  static void* operator new(std::size_t size) { return PlanBlockPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { PlanBlockPool::Release(block, size); }
};

}  // namespace fernwake::walkers
