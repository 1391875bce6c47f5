#pragma once
// The in-game update offer: each start asks the store whether a newer version is out; a version
// code not offered before is downloaded in the background, and the install request waits until no
// popup shows and no critical process runs. After a failed install a new check comes only once
// seven days have passed since the last one.
//
// Saved in the game save's "UpdateCheckManager" node: "LastVersionCode" and "LastUpdateCheck".
// Values of the wrong kind read as their defaults with a logged error.

#include <memory>
#include <optional>

#include "app/popups/popup_manager.h"
#include "app/services/critical_processes.h"
#include "app/update/update_checker.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class UpdateCheckManager {
 public:
  static constexpr int DaysBetweenUpdateChecks = 7;
  static constexpr const char* LastVersionCodeKey = "LastVersionCode";
  static constexpr const char* LastUpdateCheckKey = "LastUpdateCheck";

  // The checker is the store's on the phone and the stub elsewhere; the check starts at once. The
  // collaborators must outlive the manager.
  UpdateCheckManager(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                     CriticalProcesses& criticalProcesses, PopupManager& popupManager);
  ~UpdateCheckManager();
  UpdateCheckManager(const UpdateCheckManager&) = delete;
  UpdateCheckManager& operator=(const UpdateCheckManager&) = delete;

  persistence::StorageDictionary Serialize();
  // Disposes the checker; a waiting install prompt goes on.
  void Release();

  // From the checker. The first and last run later through the routine runner.
  void OnLatestVersionReceived(bool success, int versionCode);
  void OnUpdateReadyForInstallation() { StartInstallRequestRoutine(); }
  void OnInstallFailed();

  bool CanShowInstallRequest() const;

  int LastVersionCodeReceived() const { return _lastVersionCodeReceived; }
  foundation::DateTime LastUpdateRequestDateTime() const { return _lastUpdateRequestDateTime; }
  bool InstallRequestRoutineRunning() const { return _installRequestRoutineRunning; }
  IUpdateChecker& UpdateChecker() { return *_updateChecker; }

 private:
  void CheckLatestVersionReceived(bool success, int versionCode);
  void CheckForUpdateIfCooldownExpired();
  void StartInstallRequestRoutine();
  host::Routine InstallRequestRoutine();

  persistence::StorageDictionary _storage;
  foundation::RoutineRunner& _routineRunner;
  CriticalProcesses& _criticalProcesses;
  PopupManager& _popupManager;
  int _lastVersionCodeReceived = -1;
  foundation::DateTime _lastUpdateRequestDateTime;
  bool _installRequestRoutineRunning = false;
  std::optional<host::Routine> _installRoutine;
  // Invokes still queued on the runner check it: they may outlive the manager.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::unique_ptr<IUpdateChecker> _updateChecker;
};

}  // namespace fernwake::app
