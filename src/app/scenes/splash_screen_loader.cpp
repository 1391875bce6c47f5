/*
 * Ties the loader's hooks to the splash view and the progress bar, waiting on the view's state to
 * time the switch.
 */
#include "app/scenes/splash_screen_loader.h"

namespace fernwake::app {

void SplashScreenLoader::OnStartIntro() { _splashScreenAnimationView->StartIntroAnimation(); }

host::Routine SplashScreenLoader::DoIntroAnimation() { return WaitWhile(SplashScreenAnimationView::State::Intro); }

void SplashScreenLoader::OnStartOutro() { _splashScreenAnimationView->StartOutroAnimation(); }

host::Routine SplashScreenLoader::DoOutroAnimation() { return WaitWhile(SplashScreenAnimationView::State::Outro); }

void SplashScreenLoader::SetProgress(float normalisedProgress) { _progressbar->SetNormalizedValue(normalisedProgress); }

// Ends at once if the state already differs, so OnStartOutro must set Outro before the outro wait
// begins.
host::Routine SplashScreenLoader::WaitWhile(SplashScreenAnimationView::State state) {
  while (_splashScreenAnimationView->LoadingState() == state) co_yield host::NextFrame{};
}

}  // namespace fernwake::app
