/*
 * Takes an account deletion from press to outcome as a chain of popup requests, where the red
 * button of one popup starts the next step: OnClicked, OnFirstConfirmed, OnSecondConfirmed, and
 * then the deleter's finished event leads to OnRequestFinished. Initialize has to run first, since
 * the popup manager, the spinner request and both subscriptions are set there. The deleter and the
 * login manager are kept as raw pointers beside weak lifetime tokens and are read through
 * Deleter() and LoginManager(), which give null once the token has expired.
 */
#include "views/backend/accounts_deleter_button.h"

#include <utility>

#include "app/popups/generic_popup_request.h"
#include "foundation/general/game_utilities.h"
#include "foundation/text/localization.h"
#include "host/core/object.h"
#include "ui/collections/ui_sprite_collection.h"

namespace fernwake::views {

namespace {

using foundation::Localization;

// Asks ContainsAsset first, so a collection without the alert sprite gives null instead of a
// lookup of an absent asset.
std::shared_ptr<host::Sprite> AlertIcon() {
  return ui::UISpriteAssetCollection::ContainsAsset(ui::UISpriteType::Alert)
             ? ui::UISpriteAssetCollection::GetAsset(ui::UISpriteType::Alert)
             : nullptr;
}

}  // namespace

void AccountsDeleterButton::Initialize(ui::IAccountsDeleter& accountsDeleter, ui::ISocialLoginManager& loginManager,
                                       app::PopupManager& popupManager, std::function<void()> requestSessionRestart) {
  _accountsDeleter = &accountsDeleter;
  _accountsDeleterLifetime = accountsDeleter.Lifetime();
  _socialLoginManager = &loginManager;
  _socialLoginManagerLifetime = loginManager.Lifetime();
  _popupManager = &popupManager;
  _requestSessionRestart = std::move(requestSessionRestart);
  // Made once and reused: OnRequestFinished closes the spinner by this same object, so replacing
  // it on a second Initialize would lose the handle to a spinner already requested.
  if (!_spinnerPopupRequest) {
    _spinnerPopupRequest = std::make_shared<app::SpinnerPopupRequest>(Localization::Key(SpinnerTextKey));
  }
  // Sets the first state directly instead of waiting for a state change.
  UpdateVisibility();
  _stateChanged = host::EventSubscription<>::WhileAlive(loginManager.Lifetime(), loginManager.StateChangedEvent(),
                                                        [this] { UpdateVisibility(); });
  _requestFinished = host::EventSubscription<bool>::WhileAlive(
      accountsDeleter.Lifetime(), accountsDeleter.RequestFinishedEvent(),
      host::Delegate<void(bool)>(this, &AccountsDeleterButton::OnRequestFinished));
}

// Callers ask again at each step and test for null, because the deleter may go away while a popup
// waits for the player.
ui::IAccountsDeleter* AccountsDeleterButton::Deleter() const {
  return _accountsDeleterLifetime.expired() ? nullptr : _accountsDeleter;
}

ui::ISocialLoginManager* AccountsDeleterButton::LoginManager() const {
  return _socialLoginManagerLifetime.expired() ? nullptr : _socialLoginManager;
}

// A login manager that has expired counts as signed out. Signed out with an unfinished deletion
// still gives an active button; an expired deleter hides it even when signed in, because a press
// could then do nothing.
void AccountsDeleterButton::UpdateVisibility() {
  ui::ISocialLoginManager* manager = LoginManager();
  ui::IAccountsDeleter* deleter = Deleter();
  const bool signedIn = manager != nullptr && manager->CurrentState() == ui::SocialLoginState::LoggedIn;
  gameObject().SetActive(deleter != nullptr && (signedIn || deleter->HasUnfinishedDeletion()));
}

void AccountsDeleterButton::OnClicked() {
  if (_popupManager == nullptr || Deleter() == nullptr) return;
  // The popup may outlive this button, so the callback holds a Ref and looks the button up when
  // pressed instead of capturing this.
  host::Ref<AccountsDeleterButton> self(*this);
  auto request = std::make_shared<app::GenericPopupRequest>("delete_account", false);
  request->SetTexts(Localization::Key("account_deletion"),
                    Localization::Join(Localization::Literal(" "), {Localization::Key("are_you_sure_continue"),
                                                                    Localization::Key("delete_account_lose_social_cloudsave"),
                                                                    Localization::Key("local_save_data_will_remain_available")}),
                    nullptr, nullptr)
      .SetIcon(AlertIcon(), nullptr, true)
      .SetGreenButton(Localization::Key("timewarp_cancel"))
      .SetRedButton(Localization::Key("timewarp_confirm"), nullptr, [self] {
        if (AccountsDeleterButton* button = self.get()) button->OnFirstConfirmed();
      });
  _popupManager->RequestInActiveSequence(std::move(request));
}

// Needs only the popup manager; the deleter is checked in OnSecondConfirmed, right before it is
// used.
void AccountsDeleterButton::OnFirstConfirmed() {
  if (_popupManager == nullptr) return;
  host::Ref<AccountsDeleterButton> self(*this);
  auto request = std::make_shared<app::GenericPopupRequest>("delete_account_confirm", false);
  request->SetTexts(Localization::Key("account_deletion"),
                    Localization::Join(Localization::Literal(" "), {Localization::Key("are_you_sure_continue"),
                                                                    Localization::Key("cannot_be_undone")}),
                    nullptr, nullptr)
      .SetIcon(AlertIcon(), nullptr, true)
      .SetGreenButton(Localization::Key("cancel"))
      .SetRedButton(Localization::Key("delete_my_data"), nullptr, [self] {
        if (AccountsDeleterButton* button = self.get()) button->OnSecondConfirmed();
      });
  _popupManager->RequestInActiveSequence(std::move(request));
}

void AccountsDeleterButton::OnSecondConfirmed() {
  ui::IAccountsDeleter* deleter = Deleter();
  if (_popupManager == nullptr || deleter == nullptr) return;
  // The spinner is requested before the work starts. If the deletion finished inside
  // DeleteAccounts, OnRequestFinished would close a spinner that had not been requested yet, and
  // it would then come up with nothing left to close it.
  _popupManager->RequestInActiveSequence(_spinnerPopupRequest);
  deleter->DeleteAccounts();
}

void AccountsDeleterButton::OnRequestFinished(bool success) {
  if (_popupManager == nullptr) return;
  _popupManager->ClosePopup(_spinnerPopupRequest, false);
  std::shared_ptr<app::GenericPopupRequest> request;
  if (success) {
    // The restart must not depend on this button, which goes with the settings popup.
    std::function<void()> restart = _requestSessionRestart;
    // Calling an empty std::function throws, so a missing callback is tested for here. The OK
    // button and the dismissal below share this action.
    auto requestRestart = [restart] {
      if (restart) restart();
    };
    request = std::make_shared<app::GenericPopupRequest>("delete_account_success", false);
    request
        ->SetTexts(Localization::Key("account_deletion"),
                   Localization::Concat({Localization::Key("user_data_was_deleted"), Localization::Literal(" "),
                                         Localization::Format(Localization::Key("x_will_restart_play_locally"),
                                                              {foundation::VRNUtilities::GameTitleLocalization()})}),
                   nullptr, nullptr)
        .SetGreenOkButton(requestRestart)
        .SetDismissable(false, requestRestart);
  } else {
    request = std::make_shared<app::GenericPopupRequest>("delete_account_failed", false);
    request->SetTexts(Localization::Key("oops_something_went_wrong"), Localization::Key("TQP_ERROR"), nullptr, nullptr)
        .SetGreenOkButton();
  }
  _popupManager->RequestInActiveSequence(std::move(request));
  // The outcome can change HasUnfinishedDeletion() without a login state change, so the visibility
  // is worked out again here.
  UpdateVisibility();
}

// Both handlers reach the button through a raw this, so the subscriptions must end with it.
void AccountsDeleterButton::OnDestroy() {
  _stateChanged.Reset();
  _requestFinished.Reset();
}

}  // namespace fernwake::views
