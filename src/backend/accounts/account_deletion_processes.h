#pragma once
// The three steps of deleting a player's online data, run in this order by an
// `AccountsDeletionRequest`: the backend account, the platform's game-services sign-in, and the
// game API's data of this install. Each step finishes once, with success or not: it marks itself
// completed before it raises ProcessFinishedEvent.

#include <functional>
#include <memory>

#include "app/web/web_service.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event.h"

namespace fernwake::backend {

class IAccountDeletionProcess {
 public:
  using ProcessFinishedEventHandler = host::Delegate<void(bool success)>;

  virtual ~IAccountDeletionProcess() = default;
  virtual bool IsCompleted() const = 0;
  virtual host::Event<bool>& ProcessFinishedEvent() = 0;
  virtual void StartProcess() = 0;
};

// What the backend step uses of the game-side backend server and its sign-in controller. Every
// call with callbacks answers exactly once, on the main thread (possibly before it returns).
class IAccountDeletionBackend {
 public:
  virtual ~IAccountDeletionBackend() = default;
  // The backend instance holds a signed-in session.
  virtual bool IsAuthenticated() const = 0;
  // The player has switched social sign-in on.
  virtual bool SocialAuthenticationAllowed() const = 0;
  // Brings the backend into the state of the current sign-in kind (signs in again).
  virtual void AutoAuthenticate(std::function<void()> onSuccess, std::function<void()> onError) = 0;
  // The users API's delete of the signed-in account; on an error, the error is reported by the
  // backend's exception path before onError runs.
  virtual void DeleteAccount(std::function<void()> onSuccess, std::function<void()> onError) = 0;
  // Switches social sign-in off: logs the backend out and forgets the remembered sign-in.
  virtual void DisableSocialAuthentication(std::function<void()> onSuccess, std::function<void()> onError) = 0;
};

// The platform's game-services sign-in.
class IGameServicesSignIn {
 public:
  virtual ~IGameServicesSignIn() = default;
  virtual bool IsAuthenticated() const = 0;
  virtual void SignOut() = 0;
};

// Deletes the backend account, then switches social sign-in off. Not signed in with social sign-in
// off, there is nothing to delete: success at once. Not signed in with social sign-in on (an
// offline start, an expired session), it signs in again first, and fails when that fails, since
// the account still exists.
class HavrelAccountDeletionProcess final : public IAccountDeletionProcess {
 public:
  // The backend must outlive the process.
  explicit HavrelAccountDeletionProcess(IAccountDeletionBackend& havrelServer);

  bool IsCompleted() const override { return _isCompleted; }
  host::Event<bool>& ProcessFinishedEvent() override { return _processFinishedEvent; }
  void StartProcess() override;

 private:
  void Delete();
  void Finish(bool success);

  IAccountDeletionBackend& _havrelServer;
  bool _isActive = false;
  bool _isCompleted = false;
  host::Event<bool> _processFinishedEvent;
  // Callbacks that come after the process went do nothing.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// Signs the platform's game services out when signed in; never fails.
class GooglePlayGamesAccountDeletionProcess final : public IAccountDeletionProcess {
 public:
  // The service must outlive the process.
  explicit GooglePlayGamesAccountDeletionProcess(IGameServicesSignIn& gpgsService);

  bool IsCompleted() const override { return _isCompleted; }
  host::Event<bool>& ProcessFinishedEvent() override { return _processFinishedEvent; }
  void StartProcess() override;

 private:
  IGameServicesSignIn& _gpgsService;
  bool _isCompleted = false;
  host::Event<bool> _processFinishedEvent;
};

// Asks the game API to delete this install's data ("account_delete"); on success forgets the
// install's game-API identity. Only the HTTP result counts; the body is not read. A request whose
// progress stands still for 30 s fails, so a server that never answers cannot hold the deletion.
class TavrinServerAccountDeletionProcess final : public IAccountDeletionProcess {
 public:
  static constexpr int TimeoutSeconds = 30;

  // Both must outlive the process; a request still running when it goes ends quietly.
  TavrinServerAccountDeletionProcess(app::WebService& webService, foundation::RoutineRunner& routineRunner);

  bool IsCompleted() const override { return _isCompleted; }
  host::Event<bool>& ProcessFinishedEvent() override { return _processFinishedEvent; }
  void StartProcess() override;

 private:
  static host::Routine DeleteRoutine(std::weak_ptr<int> alive, TavrinServerAccountDeletionProcess* self,
                                     std::unique_ptr<app::VRNWebRequest> request);
  void OnRequestDone(const app::VRNWebRequest& request);

  app::WebService& _webService;
  foundation::RoutineRunner& _routineRunner;
  bool _isActive = false;
  bool _isCompleted = false;
  host::Event<bool> _processFinishedEvent;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace fernwake::backend
