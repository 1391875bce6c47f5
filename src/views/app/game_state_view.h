#pragma once
// The game scene's sound for spending: each spend of the game state plays the coins clip once,
// unless it spent food only.

#include <memory>

#include "app/currency/currency.h"
#include "economy/state/game_state.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"

namespace fernwake::views {
using namespace app;

class GameStateView : public host::Behaviour {
 public:
  // The game state must outlive the view.
  void Initialize(economy::GameState& gameState);
  // The game state lives as long as `lifetime` (the game's owner), which may go before the view.
  void Initialize(economy::GameState& gameState, std::weak_ptr<const void> lifetime);

 protected:
  void OnDestroy() override;

 private:
  void OnCurrenciesSpent(const Currencies& spent);

  host::EventSubscription<const Currencies&> _currenciesSpent;
};

}  // namespace fernwake::views
