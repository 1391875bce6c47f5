#pragma once
// Deletes the player's online data, one request at a time: each deletion builds fresh steps (the
// backend account, the platform's game services, the game API's data of this install), runs them
// and raises RequestFinishedEvent once with the outcome. The local save stays.

#include <memory>

#include "app/web/web_service.h"
#include "backend/accounts/account_deletion_processes.h"
#include "backend/accounts/accounts_deletion_request.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"

namespace fernwake::backend {

class AccountsDeleter {
 public:
  using RequestFinishedEventHandler = host::Delegate<void(bool success)>;

  // Everything must outlive the deleter.
  AccountsDeleter(foundation::RoutineRunner& routineRunner, app::WebService& webService,
                  IAccountDeletionBackend& havrelServer, IGameServicesSignIn& gpgsService);
  AccountsDeleter(const AccountsDeleter&) = delete;
  AccountsDeleter& operator=(const AccountsDeleter&) = delete;

  // Starts a deletion unless one runs.
  void DeleteAccounts();
  bool IsDeleting() const { return _activeRequest != nullptr; }
  // The last deletion failed after the backend account was gone (social sign-in is off then), so
  // the game API's data may still be there; cleared by a deletion that succeeds.
  bool HasUnfinishedDeletion() const { return _hasUnfinishedDeletion; }

  host::Event<bool> RequestFinishedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  void OnRequestFinished(bool success);

  foundation::RoutineRunner& _routineRunner;
  app::WebService& _webService;
  IAccountDeletionBackend& _havrelServer;
  IGameServicesSignIn& _gpgsService;
  std::unique_ptr<AccountsDeletionRequest> _activeRequest;
  host::EventSubscription<> _completed;
  host::EventSubscription<> _failed;
  bool _hasUnfinishedDeletion = false;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::backend
