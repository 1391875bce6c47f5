#pragma once
// The game state's level and level-up event as the daily bonus reads them. The game state must
// outlive it.

#include "economy/dailybonus/daily_bonus_ports.h"
#include "economy/state/game_state.h"

namespace fernwake::economy {

class GameStatePlayerLevel final : public IPlayerLevel {
 public:
  explicit GameStatePlayerLevel(GameState& gameState) : _gameState(gameState) {}
  int32_t Level() const override { return _gameState.Level(); }
  host::Event<int32_t, int32_t>& LevelUpEvent() override { return _gameState.LevelUpEvent; }

 private:
  GameState& _gameState;
};

}  // namespace fernwake::economy
