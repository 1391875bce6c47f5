/*
 * Runs the store's check, download and install as routines, one at a time, with _routineState as
 * the gate. A successful check stores the update info without which download and install requests
 * are refused. Each routine sets its state as it begins and clears it before reporting to the
 * manager.
 */
#include "app/update/update_checker.h"

#include <string>

#include "app/update/update_check_manager.h"
#include "host/core/log.h"

namespace fernwake::app {

namespace {
const char* StateName(UpdateCheckerGooglePlay::RoutineState state) {
  switch (state) {
    case UpdateCheckerGooglePlay::RoutineState::None: return "None";
    case UpdateCheckerGooglePlay::RoutineState::UpdateCheck: return "UpdateCheck";
    case UpdateCheckerGooglePlay::RoutineState::DownloadUpdate: return "DownloadUpdate";
    case UpdateCheckerGooglePlay::RoutineState::CompleteUpdate: return "CompleteUpdate";
  }
  return "None";
}
}  // namespace

UpdateCheckerGooglePlay::UpdateCheckerGooglePlay(UpdateCheckManager& updateCheckManager,
                                                 foundation::RoutineRunner& routineRunner)
    : _updateCheckManager(updateCheckManager), _routineRunner(routineRunner) {}

// Returns true when the caller must give up: the request is logged and dropped, not queued. The
// log speaks of an update check even when a download or install was refused.
bool UpdateCheckerGooglePlay::RefuseWhileRunning() {
  if (_routineState == RoutineState::None) return false;
  host::EngineLog::Error(std::string("Cannot start update check, routine ") + StateName(_routineState) +
                         " is already running.");
  return true;
}

void UpdateCheckerGooglePlay::Run(host::Routine routine) {
  // Stored before the start, so Dispose can find the routine even during its first step.
  _currentRoutine = routine;
  _routineRunner.StartRoutine(routine);
}

void UpdateCheckerGooglePlay::PerformUpdateCheck() {
  if (RefuseWhileRunning()) return;
  Run(CheckRoutine());
}

void UpdateCheckerGooglePlay::RequestDownloadUpdate() {
  if (RefuseWhileRunning()) return;
  if (!_appUpdateInfo) {
    host::EngineLog::Error("Cannot request update download, no update info was collected.");
    return;
  }
  Run(DownloadRoutine(*_appUpdateInfo));
}

void UpdateCheckerGooglePlay::RequestInstallUpdate() {
  if (RefuseWhileRunning()) return;
  // The info serves only as proof that a check succeeded; CompleteUpdate takes no argument.
  if (!_appUpdateInfo) {
    host::EngineLog::Error("Cannot request update install, no update info was collected.");
    return;
  }
  Run(CompleteRoutine());
}

void UpdateCheckerGooglePlay::Dispose() {
  if (_currentRoutine && !_currentRoutine->Finished()) _routineRunner.StopRoutine(*_currentRoutine);
  _currentRoutine.reset();
  // A stopped routine never reaches the line that clears its state, so without this every later
  // request would be refused.
  _routineState = RoutineState::None;
}

host::Routine UpdateCheckerGooglePlay::CheckRoutine() {
  _routineState = RoutineState::UpdateCheck;
  std::shared_ptr<host::AppUpdateInfoOp> request = host::AppUpdateService::GetAppUpdateInfo();
  co_yield request;
  // Cleared before the report, because the manager may answer with a download request, which
  // RefuseWhileRunning would otherwise reject.
  _routineState = RoutineState::None;
  if (request->info) {
    // Written only on success: a failed check leaves the info of an earlier one in place.
    _appUpdateInfo = request->info;
    // Success here means that an update is available, not just that the store answered. An answer
    // without an update passes false, and the manager then only moves its check time.
    _updateCheckManager.OnLatestVersionReceived(
        request->info->availability == host::UpdateAvailability::UpdateAvailable, request->info->availableVersionCode);
  } else {
    host::EngineLog::Log("App Update Check Failed: " + std::to_string(request->errorCode));
    _updateCheckManager.OnLatestVersionReceived(false, -1);
  }
}

// Takes the info by value, so the coroutine frame keeps its own copy across suspensions rather
// than a reference into _appUpdateInfo.
host::Routine UpdateCheckerGooglePlay::DownloadRoutine(host::AppUpdateInfo info) {
  _routineState = RoutineState::DownloadUpdate;
  // Polled once a frame until done; the state stays DownloadUpdate meanwhile, so other requests
  // are refused.
  std::shared_ptr<host::AppUpdateDownloadOp> request = host::AppUpdateService::StartUpdate(info, false);
  while (!request->IsDone()) co_yield host::NextFrame{};
  _routineState = RoutineState::None;
  _updateCheckManager.OnUpdateReadyForInstallation();
}

host::Routine UpdateCheckerGooglePlay::CompleteRoutine() {
  _routineState = RoutineState::CompleteUpdate;
  std::shared_ptr<host::AppUpdateInstallOp> request = host::AppUpdateService::CompleteUpdate();
  // Completes only when the install failed: a successful one restarts the app.
  co_yield request;
  // Back to None before the failure is reported, so that the manager's possible new check can
  // start.
  _routineState = RoutineState::None;
  host::EngineLog::Error("Flexible Android Update Failed: " + std::to_string(request->errorCode));
  _updateCheckManager.OnInstallFailed();
}

}  // namespace fernwake::app
