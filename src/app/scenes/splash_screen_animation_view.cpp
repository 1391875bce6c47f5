/*
 * Turns the splash clips into a state that others can poll or listen to. Starting a clip sets
 * Intro or Outro, and the event at the clip's end moves the state to Loading or Finished.
 */
#include "app/scenes/splash_screen_animation_view.h"

#include "host/core/log.h"

namespace fernwake::app {

namespace {
const int kIntroAnimation = host::AnimatorController::StringToHash("IntroAnimation");
const int kOutroAnimation = host::AnimatorController::StringToHash("OutroAnimation");
}  // namespace

SplashScreenAnimationView::SplashScreenAnimationView() {
  // These names must equal the functionName values in the clips, or the state never leaves Intro
  // or Outro by itself.
  RegisterAnimationEvent("FinishedIntro", [this](const host::AnimationEvent&) { FinishedIntro(); });
  RegisterAnimationEvent("FinishedOutro", [this](const host::AnimationEvent&) { FinishedOutro(); });
}

void SplashScreenAnimationView::SetLoadingState(State state) {
  // Stored before the event is raised, so a listener reading LoadingState sees the new value.
  _loadingState = state;
  LoadingStateChangedEvent.Raise(state);
}

void SplashScreenAnimationView::StartIntroAnimation() {
  SetLoadingState(State::Intro);
  Play(kIntroAnimation);
}

void SplashScreenAnimationView::StartOutroAnimation() {
  SetLoadingState(State::Outro);
  Play(kOutroAnimation);
}

void SplashScreenAnimationView::Play(int stateHash) {
  host::Animator* animator = _animator.get();
  if (animator == nullptr) {
    host::EngineLog::Error("[SplashScreenAnimationView] No animator to play the splash animation");
    return;
  }
  animator->Play(stateHash);
}

}  // namespace fernwake::app
