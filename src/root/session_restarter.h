#pragma once
// Reloads the game session after a long absence: on return from the background, when the feature
// flag "sessionRestarterEnabled" is on and more than the balance's restart time passed on the
// trusted clock, it asks the game scene's loader for a session restart, which builds a new game on
// the same model and lands in the game scene again. A restart that is not possible at that moment
// (a critical process runs, an ad for instance) is dropped. An explicit request (the account
// deletion) waits instead until the last critical process ends.
//
// The request flag is never cleared: the restart unloads the scene, and the component with it.

#include <memory>

#include "app/records/balance_groups.h"
#include "app/records/feature_flag_properties.h"
#include "app/scenes/scene_loader.h"
#include "app/services/critical_processes.h"
#include "foundation/values/date_time.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "popups/popup_model.h"

namespace fernwake::root {
using namespace app;

class Model;
struct ModelLoadingServices;

class SessionRestarter : public host::Behaviour, public popups::ISessionRestarter {
 public:
  // Keeps the model (which has a started game) and the loader, and follows the game's critical
  // processes. The services are those the restart's loading steps call.
  void Initialize(std::shared_ptr<Model> model, SceneLoader& sceneLoader,
                  std::shared_ptr<const ModelLoadingServices> services = nullptr);
  // Paused: notes the trusted time. Resumed (after a pause): restarts after a long enough absence.
  void ApplicationPause(bool isPaused);
  void RequestSessionRestart() override;
  // No critical process is registered.
  bool CanRestartSession() const override;

  bool RestartRequested() const { return _restartRequested; }
  // The restart was handed to the scene loader.
  bool HasRestarted() const { return _restarted; }

 protected:
  void OnDestroy() override;

 private:
  void TryRestart();
  void OnHasProcessChanged();

  std::shared_ptr<Model> _model;
  host::Ref<SceneLoader> _sceneLoader;
  std::shared_ptr<const ModelLoadingServices> _services;
  CriticalProcesses* _criticalProcesses = nullptr;
  const SessionRestarterProperties* _properties = nullptr;
  const FeatureFlagProperties* _featureFlagProperties = nullptr;
  foundation::DateTime _pauseTime;
  bool _isPaused = false;
  bool _restartRequested = false;
  bool _restarted = false;
  host::EventSubscription<> _hasProcessChanged;
};

}  // namespace fernwake::root
