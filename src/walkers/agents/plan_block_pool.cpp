#include "walkers/agents/plan_block_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FERNWAKE_PLAN_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FERNWAKE_PLAN_POOL_OFF 1
#endif
#endif

namespace fernwake::walkers {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kStep;

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so it is still there for blocks released after the thread's cleanup
// ran (objects of static duration go after the thread's own).
struct Lists {
  FreeBlock* heads[kClasses];
  std::size_t idle;
  bool registered;
  bool closed;
};
thread_local Lists t_lists{};

void Drain(Lists& lists) noexcept {
  for (std::size_t c = 0; c < kClasses; ++c) {
    while (FreeBlock* block = lists.heads[c]) {
      lists.heads[c] = block->next;
      ::operator delete(block, (c + 1) * kStep);
    }
  }
  lists.idle = 0;
}

struct ThreadCleanup {
  ~ThreadCleanup() {
    Drain(t_lists);
    t_lists.closed = true;
  }
};

constexpr std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* PlanBlockPool::Allocate(std::size_t size) {
#ifndef FERNWAKE_PLAN_POOL_OFF
  if (size != 0 && size <= kLargest) {
    Lists& lists = t_lists;
    const std::size_t c = ClassOf(size);
    if (FreeBlock* block = lists.heads[c]) {
      lists.heads[c] = block->next;
      --lists.idle;
      return block;
    }
    if (!lists.registered && !lists.closed) {
      // The first pooled block of this thread: its idle blocks are freed when it ends.
      thread_local ThreadCleanup cleanup;
      lists.registered = true;
    }
    // The whole class, so that the block fits any size of its class when it comes back.
    return ::operator new((c + 1) * kStep);
  }
#endif
  return ::operator new(size);
}

void PlanBlockPool::Release(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
#ifndef FERNWAKE_PLAN_POOL_OFF
  if (size != 0 && size <= kLargest) {
    Lists& lists = t_lists;
    const std::size_t c = ClassOf(size);
    if (lists.closed || !lists.registered) {
      ::operator delete(block, (c + 1) * kStep);
      return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[c];
    lists.heads[c] = freed;
    ++lists.idle;
    return;
  }
#endif
  ::operator delete(block, size);
}

std::size_t PlanBlockPool::IdleBlocks() { return t_lists.idle; }

}  // namespace fernwake::walkers
