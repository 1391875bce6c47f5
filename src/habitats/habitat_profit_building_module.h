#pragma once
// A habitat's profit: appeal and XP per stack, on the habitat's own clock, which runs only while
// the animals are fed. Every stack also pays the bonus appeal of the habitat's objects as they are
// at the collection, and each collection empties the food needs again. When a new animal arrives
// and the habitat is already fed for the new need, the waiting stacks are paid at once at the new
// level.
//
// Saved on the habitat's child "ProfitModule", like every profit module.

#include <cstdint>
#include <vector>

#include "app/records/building_level_properties.h"
#include "buildings/modules/profit_building_module.h"
#include "host/core/event_subscription.h"

namespace fernwake::habitats {

class HabitatFoodNeedsBuildingModule;
class HabitatObjectsBuildingModule;
class HabitatUpgradeBuildingModule;

class HabitatProfitBuildingModule final : public buildings::ProfitBuildingModule {
 public:
  // The modules, services and level records must outlive the module.
  HabitatProfitBuildingModule(persistence::StorageDictionary storage, HabitatFoodNeedsBuildingModule& needsModule,
                              foundation::RoutineRunner& routineRunner, economy::GameState& gameState,
                              economy::GameStats& gameStats,
                              const std::vector<app::HabitatBuildingLevelProperties>& levelProperties,
                              const HabitatObjectsBuildingModule& objectsModule,
                              HabitatUpgradeBuildingModule& upgradeModule);
  ~HabitatProfitBuildingModule() override;

  // Always appeal, whatever the level pays first.
  foundation::CurrencyType MainProfitCurrencyType() const override { return foundation::CurrencyType::Appeal; }
  int64_t CurrentBaseAppealProfit() const;
  int64_t CurrentBaseXPProfit() const;
  int64_t ExtraBaseAppealProfitNextLevel() const;
  int64_t ExtraBaseXPProfitNextLevel() const;
  // What the objects add to every stack now.
  int64_t BonusAppealProfit() const;

  // A tutorial that must show the appeal soon: the running cycle ends within a second; the next
  // cycles take the record's interval again, also after a save and load.
  void FinishTimerForTutorial();

  // Leaves the upgrade module's event, then the base release.
  void Release() override;

 protected:
  app::Currencies CalculateProfit(int64_t stacks, const app::Currencies& profitPerStack) const override;
  void OnProfitCollected(const app::Currencies& profit, bool wasMaxed) override;

 private:
  void OnAnimalSlotUnlocked(int32_t level);
  int64_t AmountAt(const app::IProfitLevelProperties* level, foundation::CurrencyType type) const;

  HabitatFoodNeedsBuildingModule& _needsModule;
  const HabitatObjectsBuildingModule& _objectsModule;
  host::EventSubscription<int32_t> _upgradedSubscription;
};

}  // namespace fernwake::habitats
