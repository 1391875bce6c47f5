#pragma once
// The loader of the splash scene: the splash animation's intro and outro frame the switch, and
// the progress bar follows it.

#include "app/scenes/loader.h"
#include "app/scenes/splash_screen_animation_view.h"
#include "host/core/object.h"
#include "host/ui/slider.h"

namespace fernwake::app {

class SplashScreenLoader : public Loader {
 public:
  void SetSplashScreenAnimationView(SplashScreenAnimationView* view) { _splashScreenAnimationView = view; }
  void SetProgressbar(host::Slider* bar) { _progressbar = bar; }

 protected:
  void OnStartIntro() override;
  // Waits while the view plays its intro.
  host::Routine DoIntroAnimation() override;
  void OnStartOutro() override;
  // Waits while the view plays its outro.
  host::Routine DoOutroAnimation() override;
  void SetProgress(float normalisedProgress) override;

 private:
  host::Routine WaitWhile(SplashScreenAnimationView::State state);

  host::Ref<SplashScreenAnimationView> _splashScreenAnimationView;
  host::Ref<host::Slider> _progressbar;
};

}  // namespace fernwake::app
