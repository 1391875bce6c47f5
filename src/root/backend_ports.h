#pragma once
// The views' ports of the backend and online services, over the backend's models: the login
// manager's state and flows, and the backend server's sign-in state.

#include <memory>
#include <optional>
#include <string>

#include "backend/havrel/havrel_server.h"
#include "backend/havrel/social_login_manager.h"
#include "ui/ports/backend.h"

namespace fernwake::root {

class SocialLoginManagerPort final : public ui::ISocialLoginManager {
 public:
  explicit SocialLoginManagerPort(backend::SocialLoginManager& manager) : _manager(manager) {}
  ui::SocialLoginState CurrentState() const override {
    return static_cast<ui::SocialLoginState>(static_cast<int32_t>(_manager.CurrentState()));
  }
  host::Event<>& StateChangedEvent() override { return _manager.StateChangedEvent; }
  std::optional<std::string> DisplayName() const override { return _manager.DisplayName(); }
  foundation::HavrelAuthenticationType AuthenticationType() const override { return _manager.AuthenticationType(); }
  void Login(const std::shared_ptr<app::PopupSequence>& popupSequence) override { _manager.Login(popupSequence); }
  void Logout(const std::shared_ptr<app::PopupSequence>& popupSequence) override { _manager.Logout(popupSequence); }
  std::weak_ptr<const void> Lifetime() const override { return _manager.Lifetime(); }

 private:
  backend::SocialLoginManager& _manager;
};

class HavrelServerPort final : public ui::IHavrelServer {
 public:
  explicit HavrelServerPort(backend::HavrelServer& server) : _server(server) {}
  bool IsAuthenticated() const override { return _server.IsAuthenticated(); }

 private:
  backend::HavrelServer& _server;
};

}  // namespace fernwake::root
