#pragma once
// Deletes the player's online data, one request at a time: each deletion builds fresh steps (the
// backend account, the platform's game services, the game API's data of this install), runs them
// and raises RequestFinishedEvent once with the outcome. The local save stays.

#include <memory>

#include "app/web/web_service.h"
#include "backend/accounts/account_deletion_processes.h"
#include "backend/accounts/accounts_deletion_request.h"
#include "backend/havrel/havrel_server.h"
#include "backend/havrel/social_services_manager.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"

namespace fernwake::backend {

// The platform's game-services sign-in as the platform step uses it.
class GooglePlayGamesSignIn final : public IGameServicesSignIn {
 public:
  // The service must outlive the adapter.
  explicit GooglePlayGamesSignIn(app::GooglePlayGamesService& service) : _service(service) {}
  bool IsAuthenticated() const override { return _service.Instance().Authenticated(); }
  void SignOut() override { _service.Instance().SignOut(); }

 private:
  app::GooglePlayGamesService& _service;
};

class AccountsDeleter {
 public:
  using RequestFinishedEventHandler = host::Delegate<void(bool success)>;

  // Everything must outlive the deleter.
  AccountsDeleter(foundation::RoutineRunner& routineRunner, app::WebService& webService,
                  IAccountDeletionBackend& havrelServer, IGameServicesSignIn& gpgsService);
  // The game's deleter: the Play Games service is taken from the social services.
  AccountsDeleter(foundation::RoutineRunner& routineRunner, app::WebService& webService, HavrelServer& havrelServer,
                  SocialServicesManager& socialServicesManager);
  AccountsDeleter(const AccountsDeleter&) = delete;
  AccountsDeleter& operator=(const AccountsDeleter&) = delete;

  // Starts a deletion unless one runs.
  void DeleteAccounts();
  bool IsDeleting() const { return _activeRequest != nullptr; }
  // The last deletion failed after the backend account was gone (social sign-in is off then), so
  // the game API's data may still be there; cleared by a deletion that succeeds and by a new session.
  bool HasUnfinishedDeletion() const { return _hasUnfinishedDeletion; }
  // A new session starts: the retry is no longer offered.
  void ForgetUnfinishedDeletion() { _hasUnfinishedDeletion = false; }

  host::Event<bool> RequestFinishedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  void OnRequestFinished(bool success);

  // Only with the social services.
  std::unique_ptr<GooglePlayGamesSignIn> _ownGpgsService;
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
