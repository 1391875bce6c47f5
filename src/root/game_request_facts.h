#pragma once
// The extended game-API form's facts, read from the running game and from the backend client's
// cached sign-in. Without a backend client the player counts as signed out.

#include <optional>

#include "app/web/extended_request_facts.h"
#include "persistence/cloud/backend_port.h"

namespace fernwake::root {

class Game;

class GameRequestFacts final : public app::IExtendedRequestFacts {
 public:
  // Both must outlive the facts; the backend may be none.
  GameRequestFacts(Game& game, const persistence::IHavrelServer* havrelServer)
      : _game(game), _havrelServer(havrelServer) {}

  app::ExtendedRequestProgress Progress() const override;
  bool IsAuthenticated() const override { return _havrelServer != nullptr && _havrelServer->IsAuthenticated(); }
  std::optional<app::ExtendedRequestAccount> CachedMasterAccount() const override;

 private:
  Game& _game;
  const persistence::IHavrelServer* _havrelServer;
};

}  // namespace fernwake::root
