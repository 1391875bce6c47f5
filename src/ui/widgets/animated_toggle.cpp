/*
 * Remembers a switch's state and drives tweeners to match it. The state is stored before a tweener
 * is touched, so it stays correct when the tweener is unset.
 */
#include "ui/widgets/animated_toggle.h"

namespace fernwake::ui::widgets {

void AnimatedToggle::ToggleAnimated(bool active) {
  if (active == _isActive) return;
  _isActive = active;
  if (!_tweener) return;
  // Jumps to the opposite end first, so the play covers the whole range: turning on rests at the
  // start (false) and plays forwards, turning off rests at the end (true) and plays backwards.
  _tweener->StopAndReset(!active);
  active ? _tweener->Play() : _tweener->PlayReverse();
}

void AnimatedToggle::ToggleInstant(bool active) {
  _isActive = active;
  if (_tweener) _tweener->StopAndReset(active);
}

const host::Ref<tweening::Tweener>& AnimatedProgressToggle::GetTweenerForState(State state) const {
  switch (state) {
    case State::InProgress: return _s.inProgressTweener;
    case State::Active: return _s.activeTweener;
    case State::InActive:
    default: return _s.inActiveTweener;
  }
}

void AnimatedProgressToggle::StopAllTweeners() {
  for (const host::Ref<tweening::Tweener>* t : {&_s.inActiveTweener, &_s.activeTweener, &_s.inProgressTweener}) {
    if (*t) (*t)->StopIfPlaying();
  }
}

void AnimatedProgressToggle::ToggleAnimated(State state) {
  if (state == _currentState) return;
  _currentState = state;
  StopAllTweeners();
  if (const auto& tweener = GetTweenerForState(state)) tweener->Play();
}

void AnimatedProgressToggle::ToggleInstant(State state) {
  _currentState = state;
  StopAllTweeners();
  if (const auto& tweener = GetTweenerForState(state)) tweener->Reset(true);
}

}  // namespace fernwake::ui::widgets
