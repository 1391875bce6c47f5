#include "app/root/bootstrappers.h"

#include "app/root/model.h"
#include "app/scenes/loader.h"
#include "host/core/log.h"
#include "host/loop/screen.h"

namespace fernwake::app {

void FirstBootstrapper::OnFirstFrame() {
  // The maker's packages initialise here once device integration lands.
  host::Screen::SetSleepTimeout(host::SleepTimeout::NeverSleep);
  Loader::LoadScene(std::make_shared<WelcomeSceneRequest>(_services));
}

void WelcomeBootstrapper::OnFirstFrame() {
  auto request = std::dynamic_pointer_cast<LoadModelSceneRequest>(Loader::LastSceneRequest());
  if (!request) {
    host::EngineLog::Error(NotLoadedBySceneLoaderError);
    return;
  }
  _model = request->Model();
  if (!_model) {
    host::EngineLog::Warning("[WelcomeBootstrapper] The welcome scene opens without a model: loading it failed");
    return;
  }
  if (_autoSaver) _autoSaver->Initialize(_model->StorageController());
  if (Game* game = _model->Game()) {
    if (_performanceMonitorView) _performanceMonitorView->Initialize(game->PerformanceMonitor());
    if (_antiAliasingPerformanceView) _antiAliasingPerformanceView->Initialize(game->AntiAliasingPerformanceListener());
  }
  // The popup view, the welcome view, the back key and the welcome music join with the HUD and
  // popup framework and the views of the UI toolkit.
  host::EngineLog::Log("[WelcomeBootstrapper] The welcome scene runs with the game built from the save");
}

void WelcomeBootstrapper::OnAppPause(bool paused) {
  if (!_model) return;
  if (_autoSaver) _autoSaver->ApplicationPaused(paused);
  _model->ApplicationPaused(paused);
}

void WelcomeBootstrapper::OnAppQuit() {
  if (!_model) return;
  if (_autoSaver) _autoSaver->ApplicationQuit();
  _model->ApplicationQuit();
  _model.reset();
}

}  // namespace fernwake::app
