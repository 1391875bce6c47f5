#pragma once
// Switches animated by tweeners. AnimatedToggle plays one tweener forwards to turn on and backwards
// to turn off; AnimatedProgressToggle has a tweener per state (inactive, in progress, active).
// An animated toggle to the current state does nothing; an instant one always rests the tweener.

#include <cstdint>

#include "host/core/component.h"
#include "host/core/object.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui::widgets {

class AnimatedToggle : public host::Behaviour {
 public:
  explicit AnimatedToggle(host::Ref<tweening::Tweener> tweener = {}) : _tweener(tweener) {}

  void Toggle(bool active, bool animated) { animated ? ToggleAnimated(active) : ToggleInstant(active); }
  void ToggleAnimated(bool active);
  void ToggleInstant(bool active);
  bool IsActive() const { return _isActive; }

 private:
  host::Ref<tweening::Tweener> _tweener;
  bool _isActive = false;
};

struct AnimatedProgressToggleSettings {
  host::Ref<tweening::Tweener> inActiveTweener{};
  host::Ref<tweening::Tweener> activeTweener{};
  host::Ref<tweening::Tweener> inProgressTweener{};
};

class AnimatedProgressToggle : public host::Behaviour {
 public:
  enum class State : int32_t { InActive = 0, InProgress = 1, Active = 2 };

  explicit AnimatedProgressToggle(AnimatedProgressToggleSettings settings = {}) : _s(settings) {}

  void Toggle(State state, bool animated) { animated ? ToggleAnimated(state) : ToggleInstant(state); }
  // Stops the others and plays the state's tweener forwards.
  void ToggleAnimated(State state);
  // Stops all and rests the state's tweener at its end.
  void ToggleInstant(State state);
  // InProgress and Active have their own; any other state the inactive one.
  const host::Ref<tweening::Tweener>& GetTweenerForState(State state) const;
  void StopAllTweeners();
  State CurrentState() const { return _currentState; }

 private:
  AnimatedProgressToggleSettings _s;
  State _currentState = State::InActive;
};

}  // namespace fernwake::ui::widgets
