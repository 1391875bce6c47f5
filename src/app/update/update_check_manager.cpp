/*
 * Drives an update from check to download to install prompt, while the checker does the store work
 * and reports back. Check results and install failures are queued on the routine runner, but a
 * finished download starts the waiting prompt directly. The last version code and check time go
 * into the save through Serialize.
 */
#include "app/update/update_check_manager.h"

#include "app/device/record_reads.h"
#include "foundation/time/trusted_clock.h"
#include "host/loop/app.h"

namespace fernwake::app {

namespace {
constexpr const char* kOwner = "UpdateCheckManager";
}

UpdateCheckManager::UpdateCheckManager(persistence::StorageDictionary storage,
                                       foundation::RoutineRunner& routineRunner,
                                       CriticalProcesses& criticalProcesses, PopupManager& popupManager)
    : _storage(std::move(storage)),
      _routineRunner(routineRunner),
      _criticalProcesses(criticalProcesses),
      _popupManager(popupManager),
      _lastVersionCodeReceived(records::Read<int32_t>(_storage, LastVersionCodeKey, -1, kOwner)),
      _lastUpdateRequestDateTime(
          records::ReadDateTime(_storage, LastUpdateCheckKey, kOwner).value_or(foundation::DateTime::MinValue())) {
  if (host::Application::Facts().platform == host::RuntimePlatform::Android)
    _updateChecker = std::make_unique<UpdateCheckerGooglePlay>(*this, _routineRunner);
  else
    _updateChecker = std::make_unique<UpdateCheckerStub>();
  // Comes last because the checker's reports reach back into this manager, whose members must be
  // in place by then.
  _updateChecker->PerformUpdateCheck();
}

UpdateCheckManager::~UpdateCheckManager() {
  *_alive = false;
  // The checker's routine calls this manager when it finishes, so it has to be stopped while the
  // manager still exists.
  _updateChecker->Dispose();
  // The prompt reaches into this manager: it must not outlive it.
  if (_installRoutine && !_installRoutine->Finished()) _routineRunner.StopRoutine(*_installRoutine);
}

persistence::StorageDictionary UpdateCheckManager::Serialize() {
  _storage.Set(LastUpdateCheckKey, _lastUpdateRequestDateTime);
  _storage.Set(LastVersionCodeKey, static_cast<int32_t>(_lastVersionCodeReceived));
  return _storage;
}

// The destructor disposes again; that does no harm, since after the first call the checker has no
// current routine left to stop.
void UpdateCheckManager::Release() { _updateChecker->Dispose(); }

// Called from inside the checker's own routine. The follow-up may start a download, which replaces
// the checker's current routine, so it is queued instead of run here.
void UpdateCheckManager::OnLatestVersionReceived(bool success, int versionCode) {
  std::shared_ptr<bool> alive = _alive;
  _routineRunner.Invoke(host::Action([this, alive, success, versionCode] {
                          if (*alive) CheckLatestVersionReceived(success, versionCode);
                        }),
                        0, false);
}

void UpdateCheckManager::OnInstallFailed() {
  std::shared_ptr<bool> alive = _alive;
  _routineRunner.Invoke(host::Action([this, alive] {
                          if (*alive) CheckForUpdateIfCooldownExpired();
                        }),
                        0, false);
}

bool UpdateCheckManager::CanShowInstallRequest() const {
  return !_criticalProcesses.HasCriticalProcess() && !_popupManager.IsShowingPopup();
}

void UpdateCheckManager::CheckLatestVersionReceived(bool success, int versionCode) {
  // With 120 stored, a received 120 requests nothing, while 121 is stored and downloaded. The
  // initial -1 lets every code from 0 up through.
  if (success && versionCode > _lastVersionCodeReceived) {
    _lastVersionCodeReceived = versionCode;
    _updateChecker->RequestDownloadUpdate();
  }
  // Moves on after a failed check too, so the cooldown counts from the last answer of either kind.
  _lastUpdateRequestDateTime = foundation::TrustedClock::UtcNow();
}

void UpdateCheckManager::CheckForUpdateIfCooldownExpired() {
  const foundation::TimeSpan sinceLastCheck = foundation::TrustedClock::UtcNow() - _lastUpdateRequestDateTime;
  // A day count of 7 is enough; 6 is not, and then nothing is scheduled for later.
  if (sinceLastCheck.Days() >= DaysBetweenUpdateChecks) _updateChecker->PerformUpdateCheck();
}

void UpdateCheckManager::StartInstallRequestRoutine() {
  // The flag stays set while the prompt waits, so another ready report does not start a second
  // one.
  if (_installRequestRoutineRunning) return;
  host::Routine routine = InstallRequestRoutine();
  _installRoutine = routine;
  _routineRunner.StartRoutine(routine);
}

host::Routine UpdateCheckManager::InstallRequestRoutine() {
  _installRequestRoutineRunning = true;
  for (;;) {
    // The wait precedes the first test as well, so the prompt comes a second after the download at
    // the earliest. No yield separates a passed test from the install request, so the condition
    // cannot change through a suspension in between.
    co_yield host::RealSeconds{1};
    if (CanShowInstallRequest()) break;
  }
  _updateChecker->RequestInstallUpdate();
  _installRequestRoutineRunning = false;
}

}  // namespace fernwake::app
