#pragma once
// The scene components that start the first scene and the welcome scene.
//
// The first scene's bootstrapper keeps the screen awake and asks the loader for the welcome scene,
// which brings the model up on the way. The welcome scene's bootstrapper takes the model from the
// request that brought the scene up (none when loading it failed) and binds what exists of the
// scene to it: the autosaver and the performance views. The application's pause, resume and quit
// reach the autosaver and the model.

#include <memory>

#include "app/performance/performance_views.h"
#include "app/root/scene_requests.h"
#include "app/services/auto_saver.h"
#include "host/core/component.h"
#include "host/core/object.h"

namespace fernwake::app {

class Model;

class FirstBootstrapper : public host::Behaviour {
 public:
  // The services the welcome request's model steps call.
  void SetServices(std::shared_ptr<const ModelLoadingServices> services) { _services = std::move(services); }

 protected:
  void OnFirstFrame() override;

 private:
  std::shared_ptr<const ModelLoadingServices> _services;
};

class WelcomeBootstrapper : public host::Behaviour {
 public:
  static constexpr const char* NotLoadedBySceneLoaderError = "Scene was not loaded using Scene Loader!";

  void SetAutoSaver(AutoSaver* autoSaver) { _autoSaver = autoSaver; }
  void SetPerformanceMonitorView(PerformanceMonitorView* view) { _performanceMonitorView = view; }
  void SetAntiAliasingPerformanceView(AntiAliasingPerformanceView* view) { _antiAliasingPerformanceView = view; }

  // None when the model could not be loaded, or after the quit.
  const std::shared_ptr<app::Model>& Model() const { return _model; }

 protected:
  void OnFirstFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  std::shared_ptr<app::Model> _model;
  host::Ref<AutoSaver> _autoSaver;
  // _cloudSaveResolver: joins with the backend's cloud storage.
  // _sceneLoader, _welcomeView, _backButtonHandler, _popupManagerView: HUD and popup framework.
  host::Ref<PerformanceMonitorView> _performanceMonitorView;
  host::Ref<AntiAliasingPerformanceView> _antiAliasingPerformanceView;
};

}  // namespace fernwake::app
