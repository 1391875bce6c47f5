/*
 * Waits, frame by frame, until the static loader is free, lets the subclass switch input off, then
 * passes the request on. If the loader is already free, the wait adds no frame.
 */
#include "app/scenes/scene_loader.h"

#include <string>

#include "app/scenes/loader.h"
#include "host/core/log.h"

namespace fernwake::app {

void SceneLoader::LoadScene(std::shared_ptr<SceneRequest> request) {
  if (_waitRoutine) {
    const std::string requested = request ? request->SceneName() : "(data.SceneName is null)";
    const std::string waiting = _dataToLoad ? _dataToLoad->SceneName() : "(_data.SceneName is null)";
    host::EngineLog::Error("Requested scene \"" + requested + "\" while already waiting to load \"" + waiting + "\".");
    return;
  }
  _dataToLoad = std::move(request);
  host::Routine wait = WaitAndLoad();
  // Stored before the routine starts, so a second call is refused from the first step on.
  _waitRoutine = wait;
  StartRoutine(wait);
}

host::Routine SceneLoader::WaitAndLoad() {
  while (Loader::IsLoading()) co_yield host::NextFrame{};
  OnStartLoading();
  Loader::LoadScene(_dataToLoad);
}

void GameSceneLoader::OnStartLoading() {
  if (_islandsManagerView != nullptr) _islandsManagerView->DisableCurrentIslandPointerInput();
}

void WelcomeSceneLoader::OnStartLoading() {
  // Without an event system there is nothing to switch off, and the switch goes ahead.
  if (host::EventSystem* eventSystem = _eventSystem.get()) eventSystem->SetEnabled(false);
}

}  // namespace fernwake::app
