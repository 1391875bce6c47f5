#pragma once
// The park entrance's level: the zoo level of the game state. It never upgrades by itself, so its
// state stays Idle; a zoo level-up raises UpgradedEvent with the new level. Not saved.

#include <cstdint>

#include "island/building_module_interfaces.h"
#include "host/core/event.h"

namespace fernwake::economy {
class GameState;
}

namespace fernwake::buildings {

class ZooEntranceUpgradeBuildingModule final : public island::IBuildingUpgradeModule {
 public:
  // The game state must outlive the module (or its Release).
  explicit ZooEntranceUpgradeBuildingModule(economy::GameState& gameState);
  ~ZooEntranceUpgradeBuildingModule() override;
  ZooEntranceUpgradeBuildingModule(const ZooEntranceUpgradeBuildingModule&) = delete;
  ZooEntranceUpgradeBuildingModule& operator=(const ZooEntranceUpgradeBuildingModule&) = delete;

  host::Event<int32_t>& UpgradedEvent() override { return _upgradedEvent; }
  host::Event<island::UpgradeState, island::UpgradeState>& UpgradeStateChangedEvent() override {
    return _upgradeStateChangedEvent;
  }
  int32_t Level() const override;
  int32_t MaxLevel() const override;
  // Zoo levels count from 1: the entrance is at its top once a park with more than one zoo level
  // reached the last.
  bool IsMaxLevel() const override;
  island::UpgradeState UpgradeState() const override { return island::UpgradeState::Idle; }

  // Stops following the zoo level.
  void Release();

 private:
  void OnZooLevelUp(int32_t oldLevel, int32_t newLevel);

  economy::GameState* _gameState;
  host::Event<int32_t> _upgradedEvent;
  host::Event<island::UpgradeState, island::UpgradeState> _upgradeStateChangedEvent;
  host::Event<int32_t, int32_t>::Handler _zooLevelUpHandler;
};

}  // namespace fernwake::buildings
