#pragma once
// What the views use of the backend and online services: the sign-in state and its changes, the
// device-linking calls, the backend server's authentication with the username sign-in and
// registration, and the delete-account button. The composition root adapts the
// backend's social login manager and server to the first two (root/backend_ports.h); without a
// login manager the settings popup shows no sign-in toggle, and without an accounts deleter no
// delete-account button.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "backend/havrel/havrel_records.h"
#include "foundation/build/game_constants.h"
#include "host/core/event.h"

namespace fernwake::ui {

enum class SocialLoginState : int32_t { LoggedIn = 0, LoggedOut = 1, Busy = 2 };

// Every backend call below answers exactly once, on the main thread, with one of its callbacks.
using HavrelErrorCallback = std::function<void(const persistence::HavrelErrorResponse&)>;

class ISocialLoginManager {
 public:
  virtual ~ISocialLoginManager() = default;
  virtual SocialLoginState CurrentState() const = 0;
  // Raised on each change of CurrentState, and when the signed-in account's data changes (the
  // name and the backend's IsAuthenticated follow it).
  virtual host::Event<>& StateChangedEvent() = 0;
  // The signed-in account's name as the backend gave it; none when there is none.
  virtual std::optional<std::string> DisplayName() const = 0;
  virtual foundation::HavrelAuthenticationType AuthenticationType() const = 0;
  // Busy, then the login popup in that sequence or the platform's sign-in.
  virtual void Login(const std::shared_ptr<app::PopupSequence>& popupSequence) = 0;
  // The log-out confirmation in that sequence; on confirmation logs out.
  virtual void Logout(const std::shared_ptr<app::PopupSequence>& popupSequence) = 0;
  // Device linking: a new code of the signed-in account; whose account a typed code names (the
  // answer carries the code as the backend knows it); linking this device's account to a code's.
  virtual void GetLinkCode(std::function<void(const backend::AccountLinkingCode&)> onSuccess,
                           HavrelErrorCallback onError) = 0;
  virtual void GetLinkCodeMetadata(
      const std::string& linkCode,
      std::function<void(const std::string&, const backend::AccountLinkingMetadata&)> onSuccess,
      HavrelErrorCallback onError) = 0;
  virtual void LinkAccount(const std::string& linkCode, std::function<void()> onSuccess,
                           HavrelErrorCallback onError) = 0;
  // Expires when the manager goes; followers subscribe while it lives.
  virtual std::weak_ptr<const void> Lifetime() const = 0;
};

// The game-side client of the backend.
class IHavrelServer {
 public:
  virtual ~IHavrelServer() = default;
  virtual bool IsAuthenticated() const = 0;
  // Whether the backend's session is a username sign-in's.
  virtual bool IsAuthenticatedWithUsername() const = 0;
  // The build's social sign-in kind.
  virtual foundation::HavrelAuthenticationType SocialAuthenticationType() const = 0;
  // Reads the signed-in account's data again (drops it while signed out).
  virtual void RefreshCachedMasterAccountData() = 0;
  // The username sign-in; the success carries the user name of a username answer, none otherwise.
  virtual void AuthenticateUserName(const std::string& username, const std::string& hashedPassword,
                                    std::function<void(const std::optional<std::string>&)> onSuccess,
                                    HavrelErrorCallback onError) = 0;
  virtual void RegisterUsernamePassword(const std::string& username, const std::string& hashedPassword,
                                        std::function<void()> onSuccess, HavrelErrorCallback onError) = 0;
  // Switches social sign-in on or off; on succeeds only when the sign-in does.
  virtual void SetSocialAuthenticationAllowed(bool on, std::function<void()> onSuccess,
                                              std::function<void()> onError) = 0;
};

// Deletes the player's online data (the backend account, the game services' sign-in, the game
// API's data of this install), one deletion at a time.
class IAccountsDeleter {
 public:
  virtual ~IAccountsDeleter() = default;
  // Starts a deletion unless one runs.
  virtual void DeleteAccounts() = 0;
  // Raised once per deletion with its outcome.
  virtual host::Event<bool>& RequestFinishedEvent() = 0;
  // The last deletion failed after the backend account was gone, and neither a deletion nor a new
  // session has come since.
  virtual bool HasUnfinishedDeletion() const = 0;
  // Expires when the deleter goes; followers subscribe while it lives.
  virtual std::weak_ptr<const void> Lifetime() const = 0;
};

// The scene's delete-account button (confirmations, a spinner while deleting, the deletion, then a
// session restart through the callback).
class IAccountsDeleterButton {
 public:
  virtual ~IAccountsDeleterButton() = default;
  virtual void Initialize(IAccountsDeleter& accountsDeleter, ISocialLoginManager& loginManager,
                          app::PopupManager& popupManager, std::function<void()> requestSessionRestart) = 0;
};

}  // namespace fernwake::ui
