#pragma once
// The scene's access to the game's clocks: views advance animations and timers with its delta
// times. Reachable as TimingView::Instance() once the game has handed it the running Timing.

#include "foundation/time/timing.h"
#include "foundation/scene/scene_singletons.h"

namespace fernwake::foundation {

class TimingView final : public SingletonComponent<TimingView> {
 public:
  // The game's timing; it must outlive the view's use of it.
  void Initialize(Timing* timing) { _timing = timing; }
  // The group's frame delta; before Initialize the unscaled frame delta (logged once).
  float GetDeltaTime(DeltaTimeType type) const;

 private:
  Timing* _timing = nullptr;
  mutable bool _reportedUninitialized = false;
};

}  // namespace fernwake::foundation
