#pragma once
// Scene components that switch scenes hold a SceneLoader: it waits until the loader is free, then
// hands the request on.

#include <memory>
#include <optional>

#include "app/scenes/islands_manager_view_port.h"
#include "app/scenes/scene_request.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/input/event_system.h"
#include "host/routines/routine.h"

namespace fernwake::app {

class SceneLoader : public host::Behaviour {
 public:
  // Queues the request until the loader is free. A component takes one request in its life: a
  // second call is refused with a logged error, even after the first was handed on.
  void LoadScene(std::shared_ptr<SceneRequest> request);

 protected:
  // Called just before the request is handed to the loader.
  virtual void OnStartLoading() {}

 private:
  host::Routine WaitAndLoad();

  std::shared_ptr<SceneRequest> _dataToLoad;
  // Deliberately never cleared when the wait ends: the switch it starts unloads this component's
  // scene, so a request made in between would race that switch; refusing it keeps one switch per
  // scene.
  std::optional<host::Routine> _waitRoutine;
};

// In the game scene: the island stops taking pointer input once the switch starts.
class GameSceneLoader : public SceneLoader {
 public:
  // Set by the game bootstrapper; absent until then.
  void SetIslandsManagerView(IIslandsManagerView* view) { _islandsManagerView = view; }

 protected:
  void OnStartLoading() override;

 private:
  IIslandsManagerView* _islandsManagerView = nullptr;
};

// In the welcome scene: the scene's event system stops taking input once the switch starts.
class WelcomeSceneLoader : public SceneLoader {
 public:
  void SetEventSystem(host::EventSystem* eventSystem) { _eventSystem = eventSystem; }

 protected:
  void OnStartLoading() override;

 private:
  host::Ref<host::EventSystem> _eventSystem;
};

}  // namespace fernwake::app
