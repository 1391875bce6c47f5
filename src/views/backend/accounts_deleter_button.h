#pragma once
// The settings page's delete-account button. It shows while the player is signed in, and also
// after a deletion that failed once the backend account was gone (social sign-in is off then), so
// the rest can be retried. A press asks twice, shows a spinner while the deleter works, then tells
// the outcome: after a success the session restarts however that popup is closed.

#include <functional>
#include <memory>

#include "app/popups/popup_manager.h"
#include "app/popups/spinner_popup_request.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "ui/ports/backend.h"

namespace fernwake::views {

class AccountsDeleterButton final : public host::Behaviour, public ui::IAccountsDeleterButton {
 public:
  static constexpr const char* SpinnerTextKey = "deleting_account";

  // Every argument but the callback must outlive the button or expire through its Lifetime.
  void Initialize(ui::IAccountsDeleter& accountsDeleter, ui::ISocialLoginManager& loginManager,
                  app::PopupManager& popupManager, std::function<void()> requestSessionRestart) override;
  // Bound to the button.
  void OnClicked();

 protected:
  void OnDestroy() override;

 private:
  void UpdateVisibility();
  void OnFirstConfirmed();
  void OnSecondConfirmed();
  void OnRequestFinished(bool success);
  ui::IAccountsDeleter* Deleter() const;
  ui::ISocialLoginManager* LoginManager() const;

  ui::IAccountsDeleter* _accountsDeleter = nullptr;
  std::weak_ptr<const void> _accountsDeleterLifetime;
  ui::ISocialLoginManager* _socialLoginManager = nullptr;
  std::weak_ptr<const void> _socialLoginManagerLifetime;
  app::PopupManager* _popupManager = nullptr;
  std::function<void()> _requestSessionRestart;
  std::shared_ptr<app::SpinnerPopupRequest> _spinnerPopupRequest;
  host::EventSubscription<> _stateChanged;
  host::EventSubscription<bool> _requestFinished;
};

}  // namespace fernwake::views
