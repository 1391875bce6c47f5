#pragma once
// An operation that finishes on a later frame (a scene load, a web request). A routine that yields
// it resumes in the first routine phase after it is done. The producer reports progress and
// completion; consumers read them or subscribe to Completed.

#include <algorithm>

#include "host/core/event.h"

namespace host {

class AsyncOp {
 public:
  AsyncOp() = default;
  virtual ~AsyncOp() = default;
  AsyncOp(const AsyncOp&) = delete;
  AsyncOp& operator=(const AsyncOp&) = delete;

  // 0..1.
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }

  // Raised once, when the operation becomes done.
  Event<AsyncOp&> Completed;

  // Producer side. Progress is clamped to 0..1; a done operation keeps its final progress.
  void SetProgress(float progress) {
    if (done_) return;
    if (!(progress >= 0.0f)) progress = 0.0f;  // also catches NaN
    progress_ = std::min(progress, 1.0f);
  }
  // Marks the operation done (progress 1) and raises Completed; later calls do nothing.
  void Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    Completed.Raise(*this);
  }

 private:
  float progress_ = 0.0f;
  bool done_ = false;
};

}  // namespace host
