#pragma once
// The model behind every account control: the sign-in switch of the settings popup, the
// delete-account button and the device-linking popups. It reduces the sign-in to one of three
// states (logged in, logged out, busy), runs the login and logout flows with their popups, and
// forwards the device-linking calls to the backend's users API.
//
// The state follows the setting, not the backend: a player whose sign-in is on but failed for
// want of a network is shown as logged in. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/popups/popup_manager.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_sequence.h"
#include "app/settings/settings.h"
#include "backend/havrel/havrel_records.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"

namespace fernwake::backend {

class HavrelServer;
class SocialServicesManager;

class SocialLoginManager {
 public:
  enum class State : int32_t { LoggedIn = 0, LoggedOut = 1, Busy = 2 };
  // The username login popup, which calls its close action once with whether the player signed in.
  using LoginPopupFactory = std::function<std::shared_ptr<app::PopupRequest>(std::function<void(bool)> closeAction)>;

  SocialLoginManager(app::PopupManager& popupManager, app::Settings& settings,
                     SocialServicesManager& socialServicesManager, HavrelServer& havrelServer,
                     LoginPopupFactory loginPopup = nullptr);
  ~SocialLoginManager();
  SocialLoginManager(const SocialLoginManager&) = delete;
  SocialLoginManager& operator=(const SocialLoginManager&) = delete;

  State CurrentState() const { return _currentState; }
  // Raised on every state update, changed or not, and when the signed-in account's data changes.
  host::Event<> StateChangedEvent;
  HavrelAuthenticationType AuthenticationType() const;
  std::optional<std::string> DisplayName() const;

  void Login(const std::shared_ptr<app::PopupSequence>& popupSequence);
  void Logout(const std::shared_ptr<app::PopupSequence>& popupSequence);
  // Switches sign-in off without asking.
  void CompleteLogout();

  void GetLinkCode(std::function<void(const AccountLinkingCode&)> onSuccess,
                   std::function<void(const HavrelErrorResponse&)> onError);
  void LinkAccount(const std::string& linkCode, std::function<void()> onSuccess,
                   std::function<void(const HavrelErrorResponse&)> onError);
  void GetLinkCodeMetadata(const std::string& linkCode,
                           std::function<void(const std::string&, const AccountLinkingMetadata&)> onSuccess,
                           std::function<void(const HavrelErrorResponse&)> onError);

  void Release();
  // Expires when the manager goes.
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }

 private:
  void UpdateCurrentState();
  void Finish();
  void Request(const std::shared_ptr<app::PopupSequence>& sequence, std::shared_ptr<app::PopupRequest> request);
  std::function<void()> Guarded(std::function<void()> work) const;

  app::PopupManager& _popupManager;
  app::Settings& _settings;
  SocialServicesManager& _socialServicesManager;
  HavrelServer& _havrelServer;
  LoginPopupFactory _loginPopup;
  bool _waitingForCallback = false;
  State _currentState = State::LoggedOut;
  host::EventSubscription<app::SettingType> _settingsSubscription;
  host::EventSubscription<> _authenticationSubscription;
  host::EventSubscription<> _accountDataSubscription;
  std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace fernwake::backend
