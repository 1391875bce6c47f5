#pragma once
// Every change of scene goes through the one static loader. Loader::LoadScene accepts a request,
// remembers the scenes open now and opens the request's loader scene beside them. The Loader
// component in that scene then runs the switch: intro, closing the old scenes, the request's own
// work (the first 40 % of the bar), loading and activating the target scene (the rest), outro,
// and closing the loader scene.
//
// Loader scenes put a subclass of Loader in their content; its hooks show the switch.

#include <memory>
#include <vector>

#include "app/scenes/scene_request.h"
#include "host/core/component.h"
#include "host/routines/routine.h"
#include "host/scenes/scene.h"

namespace fernwake::app {

class Loader : public host::Behaviour {
 public:
  // The share of the progress bar given to the request's own work.
  static constexpr float SceneLoadingWeight = 0.4f;

  // Starts a switch; refused with a logged error while one runs (the running one goes on).
  static void LoadScene(std::shared_ptr<SceneRequest> request);
  // The last accepted request; it stays set after the switch ends.
  static const std::shared_ptr<SceneRequest>& LastSceneRequest();
  // From acceptance of a request until its loading routine ends.
  static bool IsLoading();
  // The scenes that were open when the current request was accepted, in the engine's order.
  static const std::vector<host::Scene>& OldScenes();
  // Drops the last request and the scenes it remembers: at the end of a run, so that nothing the
  // request holds (the model) outlives the host into the process's own tear-down.
  static void Clear();
  // Forgets every switch (for tests).
  static void ResetForTesting();

 protected:
  // Runs when the loader component starts: begins the loading routine with LastSceneRequest.
  virtual void Start();
  virtual void OnStartIntro() {}
  // The base routines end at once.
  virtual host::Routine DoIntroAnimation() { return {}; }
  virtual void OnStartOutro() {}
  virtual void SetProgress(float normalisedProgress) { (void)normalisedProgress; }
  virtual host::Routine DoOutroAnimation() { return {}; }

  void OnFirstFrame() final { Start(); }

 private:
  host::Routine DoLoadingRoutine(std::shared_ptr<SceneRequest> request);
};

}  // namespace fernwake::app
