#pragma once
// The splash animation of a loader scene: plays "IntroAnimation" and "OutroAnimation" on its
// animator and follows their ends, which the clips report through the animation events
// "FinishedIntro" and "FinishedOutro".

#include "host/anim/animator.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"

namespace fernwake::app {

class SplashScreenAnimationView : public host::Behaviour, public host::AnimationEventReceiver {
 public:
  enum class State { Intro = 0, Loading = 1, Outro = 2, Finished = 3 };

  SplashScreenAnimationView();

  void SetAnimator(host::Animator* animator) { _animator = animator; }

  State LoadingState() const { return _loadingState; }
  // Raises LoadingStateChangedEvent with the new state.
  void SetLoadingState(State state);
  host::Event<State> LoadingStateChangedEvent;

  void StartIntroAnimation();
  void StartOutroAnimation();
  // Called by the clips at their ends.
  void FinishedIntro() { SetLoadingState(State::Loading); }
  void FinishedOutro() { SetLoadingState(State::Finished); }

 private:
  void Play(int stateHash);

  host::Ref<host::Animator> _animator;
  State _loadingState = State::Intro;
};

}  // namespace fernwake::app
