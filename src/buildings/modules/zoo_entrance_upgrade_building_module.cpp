/*
 * Answers level queries straight from the game state and passes its zoo level-ups on as upgrades;
 * a single pointer serves both as the link and as the mark of being released.
 */
#include "buildings/modules/zoo_entrance_upgrade_building_module.h"

#include "economy/state/game_state.h"

namespace fernwake::buildings {

ZooEntranceUpgradeBuildingModule::ZooEntranceUpgradeBuildingModule(economy::GameState& gameState)
    : _gameState(&gameState), _zooLevelUpHandler(this, &ZooEntranceUpgradeBuildingModule::OnZooLevelUp) {
  _gameState->ZooLevelUpEvent.Subscribe(_zooLevelUpHandler);
}

ZooEntranceUpgradeBuildingModule::~ZooEntranceUpgradeBuildingModule() { Release(); }

void ZooEntranceUpgradeBuildingModule::Release() {
  // The destructor calls this again after an explicit Release; the null check makes the second
  // call do nothing.
  if (!_gameState) return;
  _gameState->ZooLevelUpEvent.Unsubscribe(_zooLevelUpHandler);
  _gameState = nullptr;
}

int32_t ZooEntranceUpgradeBuildingModule::Level() const { return _gameState ? _gameState->ZooLevel() : 0; }
int32_t ZooEntranceUpgradeBuildingModule::MaxLevel() const { return _gameState ? _gameState->MaxZooLevel() : 0; }

bool ZooEntranceUpgradeBuildingModule::IsMaxLevel() const {
  const int32_t maxLevel = MaxLevel();
  // After Release both levels read 0, and 0 >= 0 alone would report the top.
  return maxLevel >= 2 && Level() >= maxLevel;
}

void ZooEntranceUpgradeBuildingModule::OnZooLevelUp(int32_t, int32_t newLevel) { _upgradedEvent.Raise(newLevel); }

}  // namespace fernwake::buildings
