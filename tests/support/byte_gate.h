#pragma once
// Lets a test hand out a loopback server's answer piece by piece: the server thread waits for each
// piece until the test releases it. Every wait is bounded, so a test that fails half way never
// leaves the server hanging; Open releases everything at once (tear-down calls it).

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fernwake::testing {

class ByteGate {
 public:
  // Server side: waits until piece `index` (from 0) is released. False after the bound.
  bool WaitFor(int index, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return open_ || released_ > index; });
  }
  // Test side.
  void Release(int pieces = 1) {
    {
      std::lock_guard lock(mutex_);
      released_ += pieces;
    }
    changed_.notify_all();
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    released_ = 0;
    open_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int released_ = 0;
  bool open_ = false;
};

}  // namespace fernwake::testing
