#pragma once
// Tweens one decimal value along a curve and shows it every frame through UpdateValue: the base of
// number counters and currency bars. It runs on the engine's scaled frame delta (no time group).
// A tween redirected mid-way (TweenTo with a goal only) continues from the value on screen.

#include <concepts>

#include "foundation/values/decimal.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/math/curve.h"

namespace fernwake::ui::tweening {

struct TweenHelperSettings {
  host::AnimationCurve curve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // The duration used when a tween names none.
  float tweenTime = 1;
};

class TweenHelper : public host::Behaviour {
 public:
  using decimal = foundation::decimal;

  float CurrentTime() const { return _currentTime; }
  void SetCurrentTime(float time) { _currentTime = time; }
  bool Running() const { return _currentTime < _finishTime; }
  // The value at the current time between the start and the goal; the goal for a tween without length.
  decimal CurrentValue() const;

  // With a time of (approximately) 0 the goal is shown and the tween finishes inside the call.
  void TweenTo(const decimal& startValue, const decimal& goalValue, float time);
  void TweenTo(const decimal& startValue, const decimal& goalValue) { TweenTo(startValue, goalValue, _tweenTime); }
  void TweenTo(const decimal& goalValue) { TweenTo(CurrentValue(), goalValue, _tweenTime); }
  // Only a floating-point time: TweenTo(100, 200) is a tween from 100 to 200, not one to 100 over
  // 200 seconds.
  template <std::floating_point F>
  void TweenTo(const decimal& goalValue, F time) {
    TweenTo(CurrentValue(), goalValue, static_cast<float>(time));
  }
  // Ends the tween without an event.
  void StopTweening();

  host::Event<> FinishedTweeningEvent;

 protected:
  explicit TweenHelper(TweenHelperSettings settings = {});

  virtual void UpdateValue(const decimal& value) = 0;
  // Raises FinishedTweeningEvent; subclasses that extend it call it.
  virtual void FinishedTweening();

  void OnFrame() override;

 private:
  host::AnimationCurve _curve;
  float _tweenTime;
  decimal _startValue;
  decimal _goalValue;
  float _finishTime;
  float _currentTime;
};

}  // namespace fernwake::ui::tweening
