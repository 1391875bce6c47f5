#pragma once
// What the scene resolvers need of the application shell, the tutorials and the scene loader, which
// land later: the model's storage, cloud storage, game start and popup manager; the tutorial
// pointers' blockers; loading the game scene again. Those subsystems implement these interfaces;
// until then only tests provide them.

namespace fernwake::persistence {

class HavrelCloudStorage;
class ICloudConflictPopups;
class StorageController;

class ICloudSaveModel {
 public:
  virtual ~ICloudSaveModel() = default;
  virtual StorageController& GetStorageController() = 0;
  // The backend server's cloud storage; none when the model has no backend.
  virtual HavrelCloudStorage* CloudStorage() = 0;
  // Stops the running game and builds a new one on the storage controller's current game root.
  virtual void StartGame() = 0;
  // The running game's popup manager; none while no game runs.
  virtual ICloudConflictPopups* GamePopupManager() = 0;
};

class ITutorialManagerView {
 public:
  virtual ~ITutorialManagerView() = default;
  // The tutorial pointers stay hidden while any blocker is registered.
  virtual void RegisterBlocker(const void* blocker) = 0;
  virtual void UnregisterBlocker(const void* blocker) = 0;
};

// Loads the game scene again for the same model.
struct GameSceneRequest {
  ICloudSaveModel* Model = nullptr;
};

class ISceneLoader {
 public:
  virtual ~ISceneLoader() = default;
  virtual void LoadScene(const GameSceneRequest& request) = 0;
};

}  // namespace fernwake::persistence
