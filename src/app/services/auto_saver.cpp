/*
 * Drives a repeating save from a routine that the pause, resume and quit calls stop or start.
 */
#include "app/services/auto_saver.h"

namespace fernwake::app {

void AutoSaver::Initialize(persistence::StorageController& storageController) {
  _storageController = &storageController;
  _initialized = true;
  StartTimer();
}

void AutoSaver::ApplicationPaused(bool paused) {
  if (!_initialized) return;
  if (paused)
    StopTimer();
  else
    StartTimer();
}

void AutoSaver::ApplicationQuit() {
  if (!_initialized) return;
  StopTimer();
}

void AutoSaver::StartTimer() {
  // The old routine is stopped first, so a resume without a pause cannot leave two timers saving.
  StopTimer();
  host::Routine routine = AutoSaveRoutine();
  _autoSaveRoutine = routine;
  StartRoutine(routine);
}

void AutoSaver::StopTimer() {
  if (!_autoSaveRoutine) return;
  StopRoutine(*_autoSaveRoutine);
  _autoSaveRoutine.reset();
}

host::Routine AutoSaver::AutoSaveRoutine() {
  for (;;) {
    // The wait comes first: at 60 seconds the saves fall at about 60, 120 and so on.
    co_yield host::RealSeconds{_saveInterval};
    _storageController->Save();
  }
}

}  // namespace fernwake::app
