#pragma once
// How the game signs in to the backend. The player has one switch, social sign-in allowed or not
// (a user setting, off on a new install). On, the game signs in with the build's social kind
// (the platform's game services here), registering a backend account on first use; off, it signs
// the backend out and forgets any remembered username sign-in. A backend that rejects the account
// or its credentials turns the switch off by itself.
//
// Main thread only; every answer comes back on it.

#include <functional>
#include <memory>
#include <string>

#include "app/settings/settings.h"
#include "backend/havrel/havrel_backend_instance.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"

namespace fernwake::app {
class GameCenterService;
class GooglePlayGamesService;
}  // namespace fernwake::app

namespace fernwake::backend {

class HavrelAuthenticationController {
 public:
  // The build's social sign-in kind.
  static constexpr HavrelAuthenticationType BuildSocialAuthenticationType = HavrelAuthenticationType::GooglePlay;

  using SuccessHandler = std::function<void(const std::shared_ptr<HavrelAuthenticationDataBase>& authentication)>;
  using Action = std::function<void()>;
  using UsernameSuccess = std::function<void(const UserAuthenticateResponse&, HavrelAuthenticationType)>;
  using RegisterSuccess = std::function<void(const CreateAccountUsernamePasswordResponse&)>;
  using ErrorCallback = std::function<void(const HavrelErrorResponse&)>;

  HavrelAuthenticationController(app::Settings& settings, HavrelBackendInstance& havrelInstance,
                                 app::GooglePlayGamesService& googlePlayGamesService,
                                 app::GameCenterService& gameCenterService,
                                 HavrelAuthenticationType socialAuthenticationType = BuildSocialAuthenticationType);
  ~HavrelAuthenticationController();
  HavrelAuthenticationController(const HavrelAuthenticationController&) = delete;
  HavrelAuthenticationController& operator=(const HavrelAuthenticationController&) = delete;

  HavrelAuthenticationType SocialAuthenticationType() const { return _socialAuthenticationType; }
  HavrelAuthenticationType CurrentAuthenticationType() const { return _currentAuthenticationType; }
  bool AuthenticationAllowed() const { return _settings.SocialAuthenticationAllowed(); }
  bool HasConnectionFailure() const { return AuthenticationAllowed() && !_havrelInstance.IsAuthenticated(); }
  // Whether the backend is already in the state of the current type.
  bool IsAutoAuthenticated() const;

  // Brings the backend into the state of the current type.
  void AutoAuthenticate(SuccessHandler onSuccess, Action onError);
  // Switching off always succeeds; switching on only when the sign-in does.
  void SetSocialAuthenticationAllowed(bool on, Action onSuccess, Action onError);
  void AuthenticateUserName(const std::string& username, const std::string& password, UsernameSuccess onSuccess,
                            ErrorCallback onError);
  void RegisterUsernamePassword(const std::string& username, const std::string& hashedPassword,
                                RegisterSuccess onSuccess, ErrorCallback onError);
  void DetermineAuthenticationType(bool socialAuthenticationAllowed);

  // Stops following the settings; answers that arrive later are dropped.
  void Release();

  host::Event<HavrelAuthenticationType> SocialAuthenticationToggledEvent;

 private:
  void OnSettingsChanged(app::SettingType type);
  void SubscribeToSettings();
  // Turns the setting off without this controller reacting to that change itself.
  void SwitchSettingOffQuietly();
  void OnAutoAuthenticateError(const HavrelErrorResponse& error);
  // A sign-in the backend answered with an error.
  void OnAuthenticationError(const HavrelErrorResponse& error, const Action& onError);
  // The answer of a finished sign-in: the current authentication data.
  void SignedIn(const SuccessHandler& onSuccess);
  template <class F>
  auto Guarded(F work) const;

  app::Settings& _settings;
  HavrelBackendInstance& _havrelInstance;
  app::GooglePlayGamesService& _googlePlayGamesService;
  app::GameCenterService& _gameCenterService;
  HavrelAuthenticationType _socialAuthenticationType;
  HavrelAuthenticationType _currentAuthenticationType = HavrelAuthenticationType::None;
  host::EventSubscription<app::SettingType> _settingsSubscription;
  // Expires with the controller; callbacks of the platform services check it.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace fernwake::backend
