/*
 * Keeps the backend session in step with the social sign-in setting. The setting picks a current
 * authentication type, and AutoAuthenticate turns that type into a backend state: signed in by
 * that kind, or signed out for None. Google Play and Game Center take two steps, first asking the
 * platform service for a code or signature and then handing it to the backend's authenticator. A
 * completed sign-in ends in SignedIn, a failed one in an error handler that runs before the
 * caller's onError. Username sign-in and registration stand apart and leave the current type and
 * the setting alone.
 */
#include "backend/havrel/havrel_authentication_controller.h"

#include "app/sdk/game_center_service.h"
#include "app/sdk/google_play_games_service.h"
#include "app/telemetry/telemetry.h"
#include "backend/havrel/havrel_exception.h"
#include "backend/havrel/havrel_utils.h"
#include "host/core/log.h"

namespace fernwake::backend {

using Type = HavrelAuthenticationType;

HavrelAuthenticationController::HavrelAuthenticationController(app::Settings& settings,
                                                               HavrelBackendInstance& havrelInstance,
                                                               app::GooglePlayGamesService& googlePlayGamesService,
                                                               app::GameCenterService& gameCenterService,
                                                               HavrelAuthenticationType socialAuthenticationType)
    : _settings(settings),
      _havrelInstance(havrelInstance),
      _googlePlayGamesService(googlePlayGamesService),
      _gameCenterService(gameCenterService),
      _socialAuthenticationType(socialAuthenticationType) {
  SubscribeToSettings();
  // Works out the starting type from the stored setting, since the handler subscribed above reacts
  // to changes. No sign-in starts here; that waits for AutoAuthenticate.
  DetermineAuthenticationType(_settings.SocialAuthenticationAllowed());
}

HavrelAuthenticationController::~HavrelAuthenticationController() { Release(); }

// The settings handler holds a raw pointer to this object, so the subscription has to end before
// the object does. Dropping the one owning reference to _alive makes every Guarded callback
// already handed out expire, and those made later are expired from the start.
void HavrelAuthenticationController::Release() {
  _settingsSubscription.Reset();
  _alive.reset();
}

// Wraps work so that it runs only while this controller is alive and not released. The weak
// pointer is tested before work is called because work usually captures this, which may dangle by
// then. The test is not a lock, so it relies on callbacks arriving on the main thread.
template <class F>
auto HavrelAuthenticationController::Guarded(F work) const {
  return [alive = std::weak_ptr<int>(_alive), work = std::move(work)](auto&&... args) {
    if (alive.expired()) return;
    work(std::forward<decltype(args)>(args)...);
  };
}

void HavrelAuthenticationController::SubscribeToSettings() {
  _settingsSubscription = host::EventSubscription<app::SettingType>::WhileAlive(
      _settings.Lifetime(), _settings.SettingChangedEvent,
      host::Delegate<void(app::SettingType)>([this](app::SettingType type) { OnSettingsChanged(type); }));
}

void HavrelAuthenticationController::OnSettingsChanged(app::SettingType type) {
  if (type == app::SettingType::SocialAuthentication) DetermineAuthenticationType(_settings.SocialAuthenticationAllowed());
}

void HavrelAuthenticationController::DetermineAuthenticationType(bool socialAuthenticationAllowed) {
  _currentAuthenticationType = socialAuthenticationAllowed ? _socialAuthenticationType : Type::None;
}

// The order matters: with the subscription still in place, the toggle could come back through
// OnSettingsChanged and change the type halfway through the caller's own transition. As the
// handler is bypassed, callers set _currentAuthenticationType to None themselves.
void HavrelAuthenticationController::SwitchSettingOffQuietly() {
  _settingsSubscription.Reset();
  _settings.ToggleSocialAuthenticationAllowed(false);
  SubscribeToSettings();
}

bool HavrelAuthenticationController::IsAutoAuthenticated() const {
  switch (_currentAuthenticationType) {
    case Type::None:
      // For None the wanted state is signed out, so holding no authentication data counts as done
      // and AutoAuthenticate answers at once with null data.
      return _havrelInstance.AuthenticationAPI().CurrentAuthenticationData() == nullptr;
    case Type::UsernamePassword:
      return _havrelInstance.IsAuthenticated() && _havrelInstance.IsAuthenticatedWith<HavrelUsernamePasswordAuthData>();
    case Type::GooglePlay:
      // A valid session is not enough, its kind must match too. With a session opened by username
      // and a current type of GooglePlay, the second test fails and AutoAuthenticate starts a
      // Google Play sign-in.
      return _havrelInstance.IsAuthenticated() && _havrelInstance.IsAuthenticatedWith<HavrelGooglePlayAuthData>();
    case Type::GameCenter:
      return _havrelInstance.IsAuthenticated() && _havrelInstance.IsAuthenticatedWith<HavrelGameCenterAuthData>();
    default:
      return false;
  }
}

// Reads the authentication data at the moment of the answer instead of taking it from the
// response, so the fresh sign-in and the already signed-in path report the same thing.
void HavrelAuthenticationController::SignedIn(const SuccessHandler& onSuccess) {
  if (onSuccess) onSuccess(_havrelInstance.AuthenticationAPI().CurrentAuthenticationData());
}

void HavrelAuthenticationController::AutoAuthenticate(SuccessHandler onSuccess, Action onError) {
  if (IsAutoAuthenticated()) {
    SignedIn(onSuccess);
    return;
  }
  // Handles failures met before a request reaches the backend, such as a platform service error.
  // They carry the code Unknown, so the setting stays on and a later AutoAuthenticate can try
  // again.
  auto wrapped = Guarded([this, onError](const HavrelErrorResponse& error) {
    OnAutoAuthenticateError(error);
    if (onError) onError();
  });
  // Handles errors from the authenticator itself, where a refusal of the account has to be told
  // apart from a passing failure.
  auto rejected = Guarded([this, onError](const HavrelErrorResponse& error) { OnAuthenticationError(error, onError); });
  // The response parameter is generic because each authenticator may pass its own response type,
  // and the value is not used.
  auto signedIn = Guarded([this, onSuccess](const auto&, HavrelAuthenticationType) { SignedIn(onSuccess); });

  switch (_currentAuthenticationType) {
    case Type::None:
      _havrelInstance.AuthenticationAPI().Logout();
      HavrelUtils::DeleteAccountFromStorage();
      // This path finishes before AutoAuthenticate returns, so callers must be ready for onSuccess
      // to run inside the call.
      if (onSuccess) onSuccess(nullptr);
      return;
    case Type::UsernamePassword: {
      auto* authenticator = _havrelInstance.AuthenticationAPI().GetAuthenticator<HavrelUsernamePasswordAuthentication>();
      if (!authenticator) {
        wrapped(HavrelErrorResponse{HavrelAPIResponseCode::Unknown, "The backend client is released."});
        return;
      }
      std::string username;
      std::string password;
      // Loads the pair that AuthenticateUserName or RegisterUsernamePassword stored earlier.
      HavrelUtils::LoadAccountFromStorage(username, password);
      authenticator->Authenticate(username, password, signedIn, rejected);
      return;
    }
    case Type::GooglePlay:
      _googlePlayGamesService.Instance().GetServerAuthCode(
          Guarded([this, signedIn, rejected, wrapped](const std::string& code) {
            // Looked up when the code arrives, not when it was requested, because the backend
            // client may have been released in between.
            auto* authenticator = _havrelInstance.AuthenticationAPI().GetAuthenticator<HavrelGooglePlayAuthentication>();
            if (!authenticator) {
              wrapped(HavrelErrorResponse{HavrelAPIResponseCode::Unknown, "The backend client is released."});
              return;
            }
            authenticator->Authenticate(code, true, signedIn, rejected);
          }),
          [wrapped](const std::string& message) { wrapped(HavrelErrorResponse{HavrelAPIResponseCode::Unknown, message}); });
      return;
    case Type::GameCenter:
      _gameCenterService.GetSignatureVerification(
          Guarded([this, signedIn, rejected, wrapped](const std::string& publicKeyUrl, const std::string& signature,
                                                     const std::string& salt, uint64_t timestamp) {
            auto* authenticator = _havrelInstance.AuthenticationAPI().GetAuthenticator<HavrelGameCenterAuthentication>();
            if (!authenticator) {
              wrapped(HavrelErrorResponse{HavrelAPIResponseCode::Unknown, "The backend client is released."});
              return;
            }
            // The name and player id are read now, together with the signature they accompany. The
            // cast keeps any timestamp up to 9223372036854775807 unchanged.
            authenticator->Authenticate(_gameCenterService.GetDisplayName(), _gameCenterService.GetPlayerId(),
                                        publicKeyUrl, signature, salt, static_cast<int64_t>(timestamp), true, signedIn,
                                        rejected);
          }),
          [wrapped](const std::string& message) { wrapped(HavrelErrorResponse{HavrelAPIResponseCode::Unknown, message}); });
      return;
    default:
      host::EngineLog::Error("Invalid HavrelAuthenticationType: " + std::to_string(static_cast<int>(_currentAuthenticationType)));
      if (onError) onError();
      return;
  }
}

void HavrelAuthenticationController::OnAuthenticationError(const HavrelErrorResponse& error, const Action& onError) {
  // These two codes mean the backend refused the account itself. Any other code, Unknown for
  // example, leaves the setting and the current type as they are, so the same sign-in can be tried
  // again.
  const bool rejection = error.ErrorCode == HavrelAPIResponseCode::AccountNotFound ||
                         error.ErrorCode == HavrelAPIResponseCode::InvalidCredential;
  if (!rejection) {
    OnAutoAuthenticateError(error);
    if (onError) onError();
    return;
  }
  // One transition to "off": the setting, the backend session, the remembered account and the type.
  SwitchSettingOffQuietly();
  _havrelInstance.AuthenticationAPI().Logout();
  HavrelUtils::DeleteAccountFromStorage();
  _currentAuthenticationType = Type::None;
  HavrelException exception(error);
  host::EngineLog::Warning("[HavrelAuthenticationController]: The backend refused the sign-in (" +
                           persistence::ToString(error.ErrorCode) + "); social sign-in is off.");
  // Comes last so that the callback already sees the finished off state, with
  // CurrentAuthenticationType() returning None.
  if (onError) onError();
}

void HavrelAuthenticationController::OnAutoAuthenticateError(const HavrelErrorResponse& error) {
  HavrelException exception(error);
  if (error.ErrorCode == HavrelAPIResponseCode::InvalidCredential) {
    SwitchSettingOffQuietly();
    _currentAuthenticationType = Type::None;
  }
}

void HavrelAuthenticationController::SetSocialAuthenticationAllowed(bool on, Action onSuccess, Action onError) {
  // AutoAuthenticate works from the type, so the wanted type is set first, while the setting is
  // written once the outcome is known.
  _currentAuthenticationType = on ? _socialAuthenticationType : Type::None;
  AutoAuthenticate(
      [this, on, onSuccess](const std::shared_ptr<HavrelAuthenticationDataBase>& authentication) {
        _settings.ToggleSocialAuthenticationAllowed(on);
        // Recomputes the type from the stored setting, so it is right whether or not the toggle
        // came back through OnSettingsChanged. The analytics call and the event below both report
        // this type.
        DetermineAuthenticationType(_settings.SocialAuthenticationAllowed());
        // Switching off yields null data, so a login is recorded only for an actual sign-in.
        if (authentication) app::Analytics::HavrelLogin(ToString(_currentAuthenticationType), authentication->MasterAccountId);
        if (onSuccess) onSuccess();
        SocialAuthenticationToggledEvent.Raise(_currentAuthenticationType);
      },
      [this, onError] {
        // Any failure to switch on ends with the setting off. If Google Play answers with Unknown,
        // OnAuthenticationError leaves the setting alone, then this line turns it off and the type
        // becomes None. SocialAuthenticationToggledEvent is not raised on this path.
        _settings.ToggleSocialAuthenticationAllowed(false);
        DetermineAuthenticationType(_settings.SocialAuthenticationAllowed());
        if (onError) onError();
      });
}

void HavrelAuthenticationController::AuthenticateUserName(const std::string& username, const std::string& password,
                                                          UsernameSuccess onSuccess, ErrorCallback onError) {
  auto* authenticator = _havrelInstance.AuthenticationAPI().GetAuthenticator<HavrelUsernamePasswordAuthentication>();
  if (!authenticator) {
    if (onError) onError(HavrelErrorResponse{HavrelAPIResponseCode::Unknown, "The backend client is released."});
    return;
  }
  // The success handler captures copies and not this, so it can still run after the controller is
  // gone.
  authenticator->Authenticate(
      username, password,
      [username, password, onSuccess](const UserAuthenticateUsernamePasswordResponse& response,
                                      HavrelAuthenticationType type) {
        // Only an OK response is remembered for later automatic sign-in, while onSuccess is called
        // whatever the code.
        if (response.ResponseCode == HavrelAPIResponseCode::OK) HavrelUtils::SaveAccountToStorage(username, password);
        if (onSuccess) onSuccess(response, type);
      },
      std::move(onError));
}

void HavrelAuthenticationController::RegisterUsernamePassword(const std::string& username,
                                                              const std::string& hashedPassword,
                                                              RegisterSuccess onSuccess, ErrorCallback onError) {
  _havrelInstance.UsersAPI().RegisterAccountWithUsernamePassword(
      username, hashedPassword,
      [username, hashedPassword, onSuccess](const CreateAccountUsernamePasswordResponse& response) {
        // Stores the password in the same hashed form that was sent to the backend.
        HavrelUtils::SaveAccountToStorage(username, hashedPassword);
        if (onSuccess) onSuccess(response);
      },
      std::move(onError));
}

}  // namespace fernwake::backend
