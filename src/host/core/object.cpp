#include "host/core/object.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace host {

namespace {
std::atomic<InstanceId> nextInstanceId{1};

// Anchors come from cells of their own: every object and component has one, a park's views make a
// hundred thousand at once, and the general allocator's slow path cost more than the rest of
// making them. A freed cell waits for the next anchor; the cells are never given back. A handle
// may be let go on another thread, so a lock guards the cells.
class AnchorCells {
 public:
  void* Take(size_t size) {
    if (size > kCell) return ::operator new(size);
    Lock lock(busy_);
    if (free_ != nullptr) {
      Free* cell = free_;
      free_ = cell->next;
      return cell;
    }
    if (left_ == 0) {
      block_ = static_cast<std::byte*>(::operator new(kCell * kCellsPerBlock));
      left_ = kCellsPerBlock;
    }
    --left_;
    return block_ + left_ * kCell;
  }

  void Give(void* p, size_t size) {
    if (size > kCell) {
      ::operator delete(p);
      return;
    }
    Lock lock(busy_);
    auto* cell = static_cast<Free*>(p);
    cell->next = free_;
    free_ = cell;
  }

 private:
  // Room for the shared count and the anchor of std::allocate_shared.
  static constexpr size_t kCell = 32;
  static constexpr size_t kCellsPerBlock = 2048;
  struct Free {
    Free* next;
  };
  class Lock {
   public:
    explicit Lock(std::atomic_flag& flag) : flag_(flag) {
      while (flag_.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~Lock() { flag_.clear(std::memory_order_release); }

   private:
    std::atomic_flag& flag_;
  };

  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  Free* free_ = nullptr;
  std::byte* block_ = nullptr;
  size_t left_ = 0;
};

// Never destroyed: handles may outlive every static.
AnchorCells& Cells() {
  static auto* cells = new AnchorCells;
  return *cells;
}

template <class T>
struct AnchorAllocator {
  using value_type = T;
  AnchorAllocator() = default;
  template <class U>
  AnchorAllocator(const AnchorAllocator<U>&) {}  // NOLINT: rebinding
  static_assert(alignof(T) <= alignof(std::max_align_t), "a cell is aligned for plain types only");
  T* allocate(size_t n) { return static_cast<T*>(Cells().Take(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { Cells().Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const AnchorAllocator<U>&) const {
    return true;
  }
};

}  // namespace

Object::Object()
    : anchor_(std::allocate_shared<detail::ObjectAnchor>(AnchorAllocator<detail::ObjectAnchor>{})),
      id_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {
  anchor_->object = this;
}

Object::~Object() { anchor_->object = nullptr; }

}  // namespace host
