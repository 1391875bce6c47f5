#pragma once
// A list that other threads append to and the main thread takes whole once a frame. Each list is its
// own lock; the lock is held only to append, take or clear, never while the taken work runs, so work
// that starts more work (or a caller on another thread) never waits on a routine's step.

#include <mutex>
#include <utility>
#include <vector>

namespace fernwake::foundation::detail {

template <class T>
class PendingList {
 public:
  void Append(T item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  // Everything queued so far, in queue order; later appends wait for the next take.
  std::vector<T> Take() {
    std::vector<T> taken;
    std::lock_guard lock(mutex_);
    taken.swap(items_);
    return taken;
  }
  void Clear() {
    std::vector<T> dropped;
    {
      std::lock_guard lock(mutex_);
      dropped.swap(items_);
    }
    // Dropped work is destroyed outside the lock: a routine's frame may own anything.
  }
  size_t Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<T> items_;
};

}  // namespace fernwake::foundation::detail
