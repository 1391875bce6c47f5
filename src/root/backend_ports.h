/*
 * Forwards the views' calls to the login manager and the backend server, translating only where
 * the two sides differ in type. The ports hold references and no state of their own, so both
 * models must outlive them. Results come back through the callbacks given by the view, which are
 * moved on to the backend.
 */
#pragma once
// The views' ports of the backend and online services, over the backend's models: the login
// manager's state, flows and device-linking calls, and the backend server's sign-in.

#include <memory>
#include <optional>
#include <string>

#include "backend/havrel/havrel_authentication.h"
#include "backend/havrel/havrel_server.h"
#include "backend/havrel/social_login_manager.h"
#include "ui/ports/backend.h"

namespace fernwake::root {

// Events and lifetime are the manager's own, so a view that subscribes through the port is tied to
// the manager and not to the port.
class SocialLoginManagerPort final : public ui::ISocialLoginManager {
 public:
  explicit SocialLoginManagerPort(backend::SocialLoginManager& manager) : _manager(manager) {}
  ui::SocialLoginState CurrentState() const override {
    // The state crosses by its number, so both enums must give the same value to the same state.
    // Reordering or inserting a value in just one of them would still compile and show views the
    // wrong state.
    return static_cast<ui::SocialLoginState>(static_cast<int32_t>(_manager.CurrentState()));
  }
  host::Event<>& StateChangedEvent() override { return _manager.StateChangedEvent; }
  std::optional<std::string> DisplayName() const override { return _manager.DisplayName(); }
  foundation::HavrelAuthenticationType AuthenticationType() const override { return _manager.AuthenticationType(); }
  void Login(const std::shared_ptr<app::PopupSequence>& popupSequence) override { _manager.Login(popupSequence); }
  void Logout(const std::shared_ptr<app::PopupSequence>& popupSequence) override { _manager.Logout(popupSequence); }
  void GetLinkCode(std::function<void(const backend::AccountLinkingCode&)> onSuccess,
                   ui::HavrelErrorCallback onError) override {
    _manager.GetLinkCode(std::move(onSuccess), std::move(onError));
  }
  void GetLinkCodeMetadata(const std::string& linkCode,
                           std::function<void(const std::string&, const backend::AccountLinkingMetadata&)> onSuccess,
                           ui::HavrelErrorCallback onError) override {
    _manager.GetLinkCodeMetadata(linkCode, std::move(onSuccess), std::move(onError));
  }
  void LinkAccount(const std::string& linkCode, std::function<void()> onSuccess,
                   ui::HavrelErrorCallback onError) override {
    _manager.LinkAccount(linkCode, std::move(onSuccess), std::move(onError));
  }
  std::weak_ptr<const void> Lifetime() const override { return _manager.Lifetime(); }

 private:
  backend::SocialLoginManager& _manager;
};

// Sign-in state is read from the server on each call rather than cached, and account operations go
// to its authentication controller.
class HavrelServerPort final : public ui::IHavrelServer {
 public:
  explicit HavrelServerPort(backend::HavrelServer& server) : _server(server) {}
  bool IsAuthenticated() const override { return _server.IsAuthenticated(); }
  bool IsAuthenticatedWithUsername() const override {
    // True only for a sign-in made with username and password data, so it can be false while
    // IsAuthenticated is true.
    return _server.API().IsAuthenticatedWith<backend::HavrelUsernamePasswordAuthData>();
  }
  foundation::HavrelAuthenticationType SocialAuthenticationType() const override {
    return _server.AuthenticationController().SocialAuthenticationType();
  }
  void RefreshCachedMasterAccountData() override { _server.RefreshCachedMasterAccountData(); }
  void AuthenticateUserName(const std::string& username, const std::string& hashedPassword,
                            std::function<void(const std::optional<std::string>&)> onSuccess,
                            ui::HavrelErrorCallback onError) override {
    // The name and hashed password are passed on unchanged, so the caller must have done the
    // hashing already. The success callback is wrapped because the view expects an optional name
    // instead of a backend response.
    _server.AuthenticationController().AuthenticateUserName(
        username, hashedPassword,
        [onSuccess = std::move(onSuccess)](const backend::UserAuthenticateResponse& response,
                                           backend::HavrelAuthenticationType) {
          // The response arrives as its base type, and the pointer form of the cast gives null for
          // any other kind. Such a sign-in still counts as a success, but the view receives no
          // name.
          const auto* named = dynamic_cast<const backend::UserAuthenticateUsernamePasswordResponse*>(&response);
          // Calling an empty std::function throws, so a view may leave out the success callback.
          if (onSuccess) onSuccess(named != nullptr ? std::optional<std::string>(named->Username) : std::nullopt);
        },
        std::move(onError));
  }
  void RegisterUsernamePassword(const std::string& username, const std::string& hashedPassword,
                                std::function<void()> onSuccess, ui::HavrelErrorCallback onError) override {
    _server.AuthenticationController().RegisterUsernamePassword(
        username, hashedPassword,
        [onSuccess = std::move(onSuccess)](const backend::CreateAccountUsernamePasswordResponse&) {
          // The response's content is dropped; the view learns only that the registration
          // succeeded.
          if (onSuccess) onSuccess();
        },
        std::move(onError));
  }
  void SetSocialAuthenticationAllowed(bool on, std::function<void()> onSuccess,
                                      std::function<void()> onError) override {
    // Both callbacks already have the controller's form, so they go through without a wrapper or
    // an empty check here.
    _server.AuthenticationController().SetSocialAuthenticationAllowed(on, std::move(onSuccess), std::move(onError));
  }

 private:
  backend::HavrelServer& _server;
};

}  // namespace fernwake::root
