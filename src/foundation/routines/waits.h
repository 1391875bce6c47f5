#pragma once
// Wait objects a routine yields: the host asks KeepWaiting once per frame and resumes the routine on
// the first frame where it answers false.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "host/routines/routine.h"

namespace fernwake::foundation {

// Keeps waiting while the frame counter is below its value at construction plus `frames`.
class WaitForFrames final : public host::WaitObject {
 public:
  explicit WaitForFrames(int frames);
  bool KeepWaiting() override;

 private:
  int64_t endFrame_;
};

// Keeps waiting until the callback handed to `subscribe` has been called; the routine then reads
// Value(). The callback may be kept and called after the wait is gone: it only touches shared state.
template <class T>
class WaitUntilCallbackValue final : public host::WaitObject {
 public:
  explicit WaitUntilCallbackValue(const std::function<void(std::function<void(T)>)>& subscribe)
      : state_(std::make_shared<State>()) {
    if (!subscribe) return;
    std::weak_ptr<State> weak = state_;
    subscribe([weak](T value) {
      if (auto state = weak.lock()) {
        state->Value = std::move(value);
        state->keepWaiting = false;
      }
    });
  }
  bool KeepWaiting() override { return state_->keepWaiting; }
  const T& Value() const { return state_->Value; }

 private:
  struct State {
    bool keepWaiting = true;
    T Value{};
  };
  std::shared_ptr<State> state_;
};

}  // namespace fernwake::foundation
