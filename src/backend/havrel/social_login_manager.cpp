/*
 * Turns the sign-in setting, the backend's events and one waiting flag into a single State, and
 * runs the flows that change them. The constructor's subscriptions all lead to UpdateCurrentState,
 * which works the state out afresh and raises StateChangedEvent. Login sets the waiting flag
 * first, and each way it can end goes through Finish, which clears the flag and updates again.
 * Guarded wraps the callbacks of the login and logout flows, so one that arrives after Release
 * does nothing. The device-linking calls touch none of this state and only unpack the answers.
 */
#include "backend/havrel/social_login_manager.h"

#include "app/popups/generic_popup_request.h"
#include "backend/havrel/havrel_server.h"
#include "backend/havrel/social_services_manager.h"
#include "foundation/build/game_constants.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::backend {

using foundation::Localization;

SocialLoginManager::SocialLoginManager(app::PopupManager& popupManager, app::Settings& settings,
                                       SocialServicesManager& socialServicesManager, HavrelServer& havrelServer,
                                       LoginPopupFactory loginPopup)
    : _popupManager(popupManager),
      _settings(settings),
      _socialServicesManager(socialServicesManager),
      _havrelServer(havrelServer),
      _loginPopup(std::move(loginPopup)) {
  // Gives CurrentState a true value from the start; the event raised here reaches nobody, since no
  // one can have subscribed yet.
  UpdateCurrentState();
  _settingsSubscription = host::EventSubscription<app::SettingType>::WhileAlive(
      _settings.Lifetime(), _settings.SettingChangedEvent,
      host::Delegate<void(app::SettingType)>([this](app::SettingType type) {
        if (type == app::SettingType::SocialAuthentication) UpdateCurrentState();
      }));
  _authenticationSubscription = host::EventSubscription<>(_havrelServer.AuthenticatingStateChangedEvent(),
                                                          host::Delegate<void()>([this] { UpdateCurrentState(); }));
  // The account's data is read after the sign-in has finished; until it comes the backend does not
  // count as signed in and there is no name to show, so followers hear of it as well.
  _accountDataSubscription = host::EventSubscription<>(_havrelServer.CachedMasterAccountDataChangedEvent(),
                                                       host::Delegate<void()>([this] { UpdateCurrentState(); }));
}

SocialLoginManager::~SocialLoginManager() { Release(); }

// The subscription handlers capture a bare this, so they must be gone before the manager is.
// Dropping _lifetime then turns the Guarded callbacks still pending into no-ops. The destructor
// calls this too, so it runs a second time if the owner has already called it.
void SocialLoginManager::Release() {
  _settingsSubscription.Reset();
  _authenticationSubscription.Reset();
  _accountDataSubscription.Reset();
  _lifetime.reset();
}

// The check is made when the callback runs, not when it is wrapped. Holding only a weak_ptr keeps
// a pending callback from prolonging _lifetime, which would defeat the check.
std::function<void()> SocialLoginManager::Guarded(std::function<void()> work) const {
  return [alive = std::weak_ptr<int>(_lifetime), work = std::move(work)] {
    if (!alive.expired() && work) work();
  };
}

HavrelAuthenticationType SocialLoginManager::AuthenticationType() const {
  return _havrelServer.AuthenticationController().SocialAuthenticationType();
}

std::optional<std::string> SocialLoginManager::DisplayName() const {
  const auto data = _havrelServer.CachedMasterAccountUserData();
  if (!data) return std::nullopt;
  return data->DisplayName;
}

// Busy outranks the setting: with sign-in allowed and a login still waiting, the result is Busy,
// not LoggedIn. It also stands for sign-in being unavailable, so where the social service is
// unsupported the state is Busy throughout. The event comes last so that listeners read the new
// state.
void SocialLoginManager::UpdateCurrentState() {
  if (_waitingForCallback || !foundation::VRNGameConstants::SocialServiceSupported ||
      _socialServicesManager.GameCenterService().GameCenterDisabledThisSession()) {
    _currentState = State::Busy;
  } else {
    _currentState = _settings.SocialAuthenticationAllowed() ? State::LoggedIn : State::LoggedOut;
  }
  StateChangedEvent.Raise();
}

// The flag has to fall before the update, or the state would come out as Busy again.
void SocialLoginManager::Finish() {
  _waitingForCallback = false;
  UpdateCurrentState();
}

void SocialLoginManager::Request(const std::shared_ptr<app::PopupSequence>& sequence,
                                 std::shared_ptr<app::PopupRequest> request) {
  if (sequence)
    _popupManager.RequestInSequence(sequence, std::move(request));
  else
    _popupManager.RequestInActiveSequence(std::move(request));
}

// The flag is set before any request starts, so a callback that runs at once can still clear it;
// set afterwards, it would leave the state at Busy. The sequence serves only the username popup,
// and the other path ignores it.
void SocialLoginManager::Login(const std::shared_ptr<app::PopupSequence>& popupSequence) {
  _waitingForCallback = true;
  UpdateCurrentState();
  if (AuthenticationType() == HavrelAuthenticationType::UsernamePassword) {
    if (!_loginPopup) {
      // The username login popup belongs to the account popups; a build without them cannot log in so.
      host::EngineLog::Error("[SocialLoginManager]: No login popup for the username sign-in.");
      Finish();
      return;
    }
    // Whether the player signed in is ignored: closing the popup ends the wait either way, and the
    // state is then read from the setting.
    Request(popupSequence, _loginPopup([finish = Guarded([this] { Finish(); })](bool) { finish(); }));
    return;
  }
  _havrelServer.AuthenticationController().SetSocialAuthenticationAllowed(
      true, Guarded([this] { Finish(); }), Guarded([this] {
        // Only this cause of failure is explained to the player here; other failures just end the
        // wait. As the service is disabled for the session, the Finish below yields Busy, not
        // LoggedOut.
        if (_socialServicesManager.GameCenterService().GameCenterDisabledThisSession()) {
          auto popup = std::make_shared<app::GenericPopupRequest>("gamecenter_disabled", false);
          popup->SetTexts(Localization::Key("gamecenter_disabled_title"), Localization::Key("gamecenter_disabled_body"),
                          nullptr, nullptr);
          popup->SetGreenOkButton();
          _popupManager.RequestInActiveSequence(std::move(popup));
        }
        Finish();
      }));
}

// Builds the confirmation only; the setting is left alone until the red button is pressed. Going
// back still runs Finish, so followers of the event are told to read the state again.
void SocialLoginManager::Logout(const std::shared_ptr<app::PopupSequence>& popupSequence) {
  auto popup = std::make_shared<app::GenericPopupRequest>("logout_confirm", false);
  popup->SetTexts(Localization::Key("log_out"), Localization::Key("logout_confirm"), nullptr,
                  Localization::Key("logout_warning"));
  auto goBack = Guarded([this] { Finish(); });
  popup->SetGreenButton(Localization::Key("go_back"), nullptr, goBack);
  // Guarded twice because there are two waits: the manager may go before the button is pressed, or
  // between the press and the answer to the request.
  popup->SetRedButton(Localization::Key("log_out"), nullptr, Guarded([this] {
                        auto done = Guarded([this] { Finish(); });
                        _havrelServer.AuthenticationController().SetSocialAuthenticationAllowed(false, done, done);
                      }));
  popup->SetDismissable(false, goBack);
  Request(popupSequence, std::move(popup));
}

void SocialLoginManager::CompleteLogout() {
  // One callback serves both success and failure, so a failed switch-off is not reported apart;
  // the updated state shows what the setting then holds.
  auto done = Guarded([this] { Finish(); });
  _havrelServer.AuthenticationController().SetSocialAuthenticationAllowed(false, done, done);
}

// These callbacks do not use the manager and are not wrapped by Guarded, so they can still run
// after Release. A caller has to protect whatever its own callbacks capture.
void SocialLoginManager::GetLinkCode(std::function<void(const AccountLinkingCode&)> onSuccess,
                                     std::function<void(const HavrelErrorResponse&)> onError) {
  _havrelServer.API().UsersAPI().GetAccountLinkCode(
      [onSuccess](const GetAccountLinkCodeResponse& response) {
        if (onSuccess) onSuccess(response.LinkCode);
      },
      std::move(onError));
}

void SocialLoginManager::LinkAccount(const std::string& linkCode, std::function<void()> onSuccess,
                                     std::function<void(const HavrelErrorResponse&)> onError) {
  _havrelServer.API().UsersAPI().LinkAccount(
      linkCode,
      [onSuccess](const UserLinkAccountResponse&) {
        if (onSuccess) onSuccess();
      },
      std::move(onError));
}

void SocialLoginManager::GetLinkCodeMetadata(
    const std::string& linkCode, std::function<void(const std::string&, const AccountLinkingMetadata&)> onSuccess,
    std::function<void(const HavrelErrorResponse&)> onError) {
  _havrelServer.API().UsersAPI().GetAccountLinkMetadata(
      linkCode,
      [onSuccess](const GetAccountLinkMetadataResponse& response) {
        // Passes on the link code from the answer, not the one the caller asked about.
        if (onSuccess) onSuccess(response.LinkCode, response.AccountLinkMetadata);
      },
      std::move(onError));
}

}  // namespace fernwake::backend
