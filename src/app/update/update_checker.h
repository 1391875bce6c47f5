#pragma once
// The checkers behind the update check: the store's in-app update service in its flexible mode,
// and a stub for platforms without it. A checker runs one routine at a time and reports to the
// update check manager.

#include <optional>

#include "foundation/routines/routine_runner.h"
#include "host/native/app_update_service.h"
#include "host/routines/routine.h"

namespace fernwake::app {

class UpdateCheckManager;

class IUpdateChecker {
 public:
  virtual ~IUpdateChecker() = default;
  virtual void PerformUpdateCheck() = 0;
  virtual void RequestDownloadUpdate() = 0;
  virtual void RequestInstallUpdate() = 0;
  // Stops the running routine.
  virtual void Dispose() = 0;
};

// Every operation does nothing.
class UpdateCheckerStub final : public IUpdateChecker {
 public:
  void PerformUpdateCheck() override {}
  void RequestDownloadUpdate() override {}
  void RequestInstallUpdate() override {}
  void Dispose() override {}
};

class UpdateCheckerGooglePlay final : public IUpdateChecker {
 public:
  enum class RoutineState { None = 0, UpdateCheck = 1, DownloadUpdate = 2, CompleteUpdate = 3 };

  // Both must outlive the checker.
  UpdateCheckerGooglePlay(UpdateCheckManager& updateCheckManager, foundation::RoutineRunner& routineRunner);
  ~UpdateCheckerGooglePlay() override { Dispose(); }

  void PerformUpdateCheck() override;
  void RequestDownloadUpdate() override;
  void RequestInstallUpdate() override;
  void Dispose() override;

  RoutineState State() const { return _routineState; }

 private:
  bool RefuseWhileRunning();
  void Run(host::Routine routine);
  host::Routine CheckRoutine();
  host::Routine DownloadRoutine(host::AppUpdateInfo info);
  host::Routine CompleteRoutine();

  UpdateCheckManager& _updateCheckManager;
  foundation::RoutineRunner& _routineRunner;
  std::optional<host::AppUpdateInfo> _appUpdateInfo;
  RoutineState _routineState = RoutineState::None;
  std::optional<host::Routine> _currentRoutine;
};

}  // namespace fernwake::app
