#pragma once
// The scene component that saves the game every so often while a scene runs: every save interval
// of real time, from Initialize until the app pauses or quits, and again after every resume. It
// does not save on pause or quit itself (the model does).

#include <optional>

#include "host/core/component.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::app {

class AutoSaver : public host::Behaviour {
 public:
  // Seconds of real time between saves; scenes may set another.
  float _saveInterval = 60.0f;

  // Keeps the controller (which must outlive this component) and starts the timer.
  void Initialize(persistence::StorageController& storageController);
  // Paused: the timer stops; resumed: it starts again with a full interval. Nothing before
  // Initialize.
  void ApplicationPaused(bool paused);
  void ApplicationQuit();

  bool IsTimerRunning() const { return _autoSaveRoutine.has_value(); }

 private:
  void StartTimer();
  void StopTimer();
  host::Routine AutoSaveRoutine();

  persistence::StorageController* _storageController = nullptr;
  bool _initialized = false;
  std::optional<host::Routine> _autoSaveRoutine;
};

}  // namespace fernwake::app
