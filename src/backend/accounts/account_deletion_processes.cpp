/*
 * Runs the deletion steps, each of which raises its finished event at most once with a success
 * flag. The backend step is a chain of callbacks: sign in if needed, delete, switch social sign-in
 * off, with all outcomes meeting in Finish. The platform step is over before its StartProcess
 * returns, while the game API step hands a coroutine to the routine runner and reports when the
 * request ends. Late callbacks and the coroutine check a weak reference to _alive before they
 * touch the step.
 */
#include "backend/accounts/account_deletion_processes.h"

#include <string>
#include <utility>

#include "host/core/log.h"

namespace fernwake::backend {

HavrelAccountDeletionProcess::HavrelAccountDeletionProcess(IAccountDeletionBackend& havrelServer)
    : _havrelServer(havrelServer) {}

void HavrelAccountDeletionProcess::StartProcess() {
  // A call while the step runs or after it has ended does nothing, so no second delete is sent.
  if (_isActive || _isCompleted) return;
  _isActive = true;
  if (_havrelServer.IsAuthenticated()) {
    Delete();
    return;
  }
  if (!_havrelServer.SocialAuthenticationAllowed()) {
    Finish(true);
    return;
  }
  // The callbacks capture this as a bare pointer, so the weak token is what tells them whether it
  // still points to a live step.
  std::weak_ptr<int> alive = _alive;
  _havrelServer.AutoAuthenticate(
      [this, alive] {
        if (!alive.expired()) Delete();
      },
      [this, alive] {
        if (alive.expired()) return;
        host::EngineLog::Warning(
            "[HavrelAccountDeletionProcess] Could not sign in to delete the backend account; it is kept");
        Finish(false);
      });
}

void HavrelAccountDeletionProcess::Delete() {
  std::weak_ptr<int> alive = _alive;
  _havrelServer.DeleteAccount(
      [this, alive] {
        if (alive.expired()) return;
        // Reached only once the account is deleted; the step succeeds only when both calls do.
        _havrelServer.DisableSocialAuthentication(
            [this, alive] {
              if (!alive.expired()) Finish(true);
            },
            [this, alive] {
              if (!alive.expired()) Finish(false);
            });
      },
      [this, alive] {
        if (!alive.expired()) Finish(false);
      });
}

void HavrelAccountDeletionProcess::Finish(bool success) {
  if (_isCompleted) return;
  // The flags change before the raise because a success handler looks for the next step not yet
  // completed, possibly inside this very call.
  _isCompleted = true;
  _isActive = false;
  _processFinishedEvent.Raise(success);
}

GooglePlayGamesAccountDeletionProcess::GooglePlayGamesAccountDeletionProcess(IGameServicesSignIn& gpgsService)
    : _gpgsService(gpgsService) {}

void GooglePlayGamesAccountDeletionProcess::StartProcess() {
  if (_isCompleted) return;
  if (_gpgsService.IsAuthenticated()) _gpgsService.SignOut();
  _isCompleted = true;
  _processFinishedEvent.Raise(true);
}

TavrinServerAccountDeletionProcess::TavrinServerAccountDeletionProcess(app::WebService& webService,
                                                                       foundation::RoutineRunner& routineRunner)
    : _webService(webService), _routineRunner(routineRunner) {}

void TavrinServerAccountDeletionProcess::StartProcess() {
  if (_isActive || _isCompleted) return;
  _isActive = true;
  // The unique_ptr moves into the routine, which from then on owns the request.
  _routineRunner.StartRoutine(DeleteRoutine(_alive, this, _webService.DeleteAccount(TimeoutSeconds)));
}

// Static, with its arguments taken by value: they live in the coroutine's frame, so the request
// can still be disposed after the step is gone. Only the access through self depends on the token.
host::Routine TavrinServerAccountDeletionProcess::DeleteRoutine(std::weak_ptr<int> alive,
                                                                TavrinServerAccountDeletionProcess* self,
                                                                std::unique_ptr<app::VRNWebRequest> request) {
  co_yield request->SendWebRequest();
  if (!alive.expired()) self->OnRequestDone(*request);
  request->Dispose();
}

void TavrinServerAccountDeletionProcess::OnRequestDone(const app::VRNWebRequest& request) {
  _isCompleted = true;
  _isActive = false;
  const bool success = !request.IsError();
  if (success) {
    _webService.DeleteLastResponseData();
  } else {
    host::EngineLog::Warning(request.ErrorMessage());
  }
  _processFinishedEvent.Raise(success);
}

}  // namespace fernwake::backend
