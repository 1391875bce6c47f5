/*
 * Owns at most one deletion request and turns its two outcome events into a single
 * RequestFinishedEvent. DeleteAccounts builds the steps, subscribes and starts; OnRequestFinished
 * clears the subscriptions and moves the request out, so IsDeleting is already false when handlers
 * run.
 */
#include "backend/accounts/accounts_deleter.h"

#include <utility>
#include <vector>

#include "host/core/log.h"

namespace fernwake::backend {

AccountsDeleter::AccountsDeleter(foundation::RoutineRunner& routineRunner, app::WebService& webService,
                                 IAccountDeletionBackend& havrelServer, IGameServicesSignIn& gpgsService)
    : _routineRunner(routineRunner), _webService(webService), _havrelServer(havrelServer), _gpgsService(gpgsService) {}

// _ownGpgsService is declared before _gpgsService and so is constructed first; swapping the two
// members would bind the reference through a null pointer.
AccountsDeleter::AccountsDeleter(foundation::RoutineRunner& routineRunner, app::WebService& webService,
                                 HavrelServer& havrelServer, SocialServicesManager& socialServicesManager)
    : _ownGpgsService(std::make_unique<GooglePlayGamesSignIn>(socialServicesManager.GooglePlayGamesService())),
      _routineRunner(routineRunner),
      _webService(webService),
      _havrelServer(havrelServer),
      _gpgsService(*_ownGpgsService) {}

void AccountsDeleter::DeleteAccounts() {
  if (_activeRequest) return;
  std::vector<std::unique_ptr<IAccountDeletionProcess>> processes;
  // The backend step has to stay first: HasUnfinishedDeletion takes one succeeded step to mean
  // that the backend account is gone.
  processes.push_back(std::make_unique<HavrelAccountDeletionProcess>(_havrelServer));
  processes.push_back(std::make_unique<GooglePlayGamesAccountDeletionProcess>(_gpgsService));
  processes.push_back(std::make_unique<TavrinServerAccountDeletionProcess>(_webService, _routineRunner));
  _activeRequest = std::make_unique<AccountsDeletionRequest>(std::move(processes));
  // Subscribed before the start, since steps can finish inside StartProcess and their outcome
  // would otherwise be missed.
  _completed = host::EventSubscription<>(_activeRequest->CompletedEvent, [this] { OnRequestFinished(true); });
  _failed = host::EventSubscription<>(_activeRequest->RequestFailedEvent, [this] { OnRequestFinished(false); });
  _activeRequest->StartProcess();
}

void AccountsDeleter::OnRequestFinished(bool success) {
  _completed = {};
  _failed = {};
  // The request's steps may still be on the stack of this call: let it go after the event.
  std::unique_ptr<AccountsDeletionRequest> finished = std::move(_activeRequest);
  // Steps run in order, so the count tells how far the request came: if only the game API step
  // fails the count is 2 and the flag is set, and if the backend step fails it is 0.
  _hasUnfinishedDeletion = !success && finished->SucceededProcesses() > 0;
  host::EngineLog::Log(success ? "[AccountsDeleter] The accounts were deleted"
                               : "[AccountsDeleter] Deleting the accounts failed");
  RequestFinishedEvent.Raise(success);
}

}  // namespace fernwake::backend
