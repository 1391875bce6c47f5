/*
 * Fades the loading panel over scene switches and drives its bar, while the autosaver runs on the
 * request's model.
 */
#include "root/fern_loader.h"

#include "root/model.h"
#include "root/scene_requests.h"
#include "host/loop/host.h"

namespace fernwake::root {
using namespace app;

void FERNLoader::Start() {
  Loader::Start();
  auto request = std::dynamic_pointer_cast<GameSceneRequest>(LastSceneRequest());
  if (request && request->Model() && _autoSaver) _autoSaver->Initialize(request->Model()->StorageController());
}

host::Routine FERNLoader::DoIntroAnimation() { return Fade(false); }

host::Routine FERNLoader::DoOutroAnimation() { return Fade(true); }

host::Routine FERNLoader::Fade(bool out) {
  float t = 0;
  // A duration of 0 or less skips the loop and leaves the opacity as it was. With 0.5 seconds and
  // frames of 0.2 the curve is read at 0.4, 0.8 and 1.2, so the last reading is at or past the
  // end.
  while (t < _fadeDuration) {
    t += host::Host::Get().clocks().deltaTime;
    const float shown = _fadeCurve.Evaluate(t / _fadeDuration);
    if (_canvasGroup) _canvasGroup->alpha = out ? 1 - shown : shown;
    co_yield host::NextFrame{};
  }
}

void FERNLoader::SetProgress(float normalisedProgress) {
  if (_loadingBar) _loadingBar->Set(normalisedProgress, true);
}

void FERNLoader::OnAppPause(bool paused) {
  if (_autoSaver) _autoSaver->ApplicationPaused(paused);
}

void FERNLoader::OnAppQuit() {
  if (_autoSaver) _autoSaver->ApplicationQuit();
}

}  // namespace fernwake::root
