#include "root/session_restarter.h"

#include "root/model.h"
#include "root/scene_requests.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::root {
using namespace app;

void SessionRestarter::Initialize(std::shared_ptr<Model> model, SceneLoader& sceneLoader,
                                  std::shared_ptr<const ModelLoadingServices> services) {
  _model = std::move(model);
  _sceneLoader = &sceneLoader;
  _services = std::move(services);
  _hasProcessChanged.Reset();
  Game* game = _model ? _model->Game() : nullptr;
  if (game == nullptr) {
    host::EngineLog::Error("[SessionRestarter] Initialized without a running game: the session is never restarted");
    return;
  }
  _criticalProcesses = &game->CriticalProcesses();
  _properties = &game->Properties().SessionRestarterProperties();
  _featureFlagProperties = &game->Properties().FeatureFlagProperties();
  // Torn down with the scene, the component may go after the model's last owner.
  _hasProcessChanged = host::EventSubscription<>::WhileAlive(std::weak_ptr<const void>(_model),
                                                             _criticalProcesses->HasProcessChangedEvent,
                                                             {this, &SessionRestarter::OnHasProcessChanged});
}

void SessionRestarter::OnDestroy() { _hasProcessChanged.Reset(); }

void SessionRestarter::ApplicationPause(bool isPaused) {
  if (isPaused) {
    _pauseTime = foundation::TrustedClock::UtcNow();
    _isPaused = true;
    return;
  }
  if (!_isPaused) return;
  _isPaused = false;
  if (_featureFlagProperties == nullptr || !_featureFlagProperties->SessionRestarterEnabled()) return;
  const double away = (foundation::TrustedClock::UtcNow() - _pauseTime).TotalSeconds();
  if (away > _properties->RestartAfterReturnFromBackgroundSeconds()) TryRestart();
}

void SessionRestarter::RequestSessionRestart() {
  _restartRequested = true;
  TryRestart();
}

bool SessionRestarter::CanRestartSession() const {
  return _criticalProcesses == nullptr || !_criticalProcesses->HasCriticalProcess();
}

void SessionRestarter::OnHasProcessChanged() {
  if (_restartRequested) TryRestart();
}

void SessionRestarter::TryRestart() {
  if (!CanRestartSession() || _restarted || !_model) return;
  SceneLoader* loader = _sceneLoader.get();
  if (loader == nullptr) return;
  _restarted = true;
  // The restart releases the game unsaved; one the player asked for (after deleting the accounts,
  // to play on locally) must not lose what was played since the last autosave. A restart after a
  // long absence needs no save: going to the background saved the game.
  if (_restartRequested && _model->Game() != nullptr) _model->StorageController().Save();
  host::EngineLog::Log("[SessionRestarter] The session restarts");
  loader->LoadScene(std::make_shared<SessionRestartSceneRequest>(_services, _model));
}

}  // namespace fernwake::root
