#pragma once
// Saves a package's file at a fixed real-time interval, when the application is paused and when it
// quits. The first save comes one full interval after the start; results are ignored (the owner may
// read its file's Error).

#include <memory>
#include <optional>
#include <string>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "persistence/savegame/save_file.h"

namespace fernwake::persistence {

// The owner of a package save file: writes its state into the file's Root and returns the file.
class IStorageController {
 public:
  virtual ~IStorageController() = default;
  virtual std::shared_ptr<SaveFile> Serialize() = 0;
};

class AutoSaverComponent final : public host::Behaviour {
 public:
  // Sets both fields and restarts the interval routine. The controller is not owned and must
  // outlive the component (AutoSaver::Release clears it).
  void Initialize(IStorageController* storageController, float saveInterval);
  // Forgets the controller and stops the routine; a later resume starts none.
  void Release();

 protected:
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  host::Routine AutoSave(float saveInterval);
  void StartAutoSave();
  void StopAutoSave();
  void SaveNow();

  IStorageController* _storageController = nullptr;
  float _saveInterval = 0.0f;
  std::optional<host::Routine> _autoSaveRoutine;
};

class AutoSaver {
 public:
  // Creates the scene object `name`, kept across scene changes, with the component on it, and
  // starts the interval routine.
  AutoSaver(IStorageController* storageController, std::string name, float saveInterval);
  // Releases the scene object, so a saver that goes away never calls a controller that is gone.
  ~AutoSaver();
  AutoSaver(const AutoSaver&) = delete;
  AutoSaver& operator=(const AutoSaver&) = delete;

  // Destroys the scene object and with it the routine; does not save.
  void Release();

  AutoSaverComponent* Component() const { return component_.get(); }

 private:
  host::Ref<host::GameObject> object_;
  host::Ref<AutoSaverComponent> component_;
};

}  // namespace fernwake::persistence
