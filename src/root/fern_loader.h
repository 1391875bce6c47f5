#pragma once
// The loader of the "Loading" scene, which enters the game scene from the welcome scene: a panel
// fades in and out on a curve around the switch and a bar follows it. For a game request the
// scene's autosaver starts with the request's model, so the save timer runs while the game scene
// loads; the application's pause and quit reach the autosaver.

#include "app/scenes/loader.h"
#include "app/services/auto_saver.h"
#include "host/core/object.h"
#include "host/math/curve.h"
#include "host/ui/canvas_group.h"
#include "host/ui/slider.h"

namespace fernwake::root {
using namespace app;

class FERNLoader : public Loader {
 public:
  // Authored per scene; these defaults stand unless it sets others.
  float _fadeDuration = 0.5f;
  host::AnimationCurve _fadeCurve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);

  void SetCanvasGroup(host::CanvasGroup* canvasGroup) { _canvasGroup = canvasGroup; }
  void SetLoadingBar(host::Slider* loadingBar) { _loadingBar = loadingBar; }
  void SetAutoSaver(AutoSaver* autoSaver) { _autoSaver = autoSaver; }

 protected:
  void Start() override;
  host::Routine DoIntroAnimation() override;
  host::Routine DoOutroAnimation() override;
  void SetProgress(float normalisedProgress) override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  // Opacity = curve(t / duration), or 1 minus it when fading out.
  host::Routine Fade(bool out);

  host::Ref<host::CanvasGroup> _canvasGroup;
  host::Ref<host::Slider> _loadingBar;
  host::Ref<AutoSaver> _autoSaver;
};

}  // namespace fernwake::root
