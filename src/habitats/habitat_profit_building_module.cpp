/*
 * Joins the shared profit process to the habitat's food, objects and animal family. The base class
 * runs on the food module's clock; this class adds the objects' bonus to the per-stack amounts
 * before the base calculates, and empties the food needs after the base has handled a collection.
 * An arriving animal comes in through the upgrade event and may trigger a collection.
 */
#include "habitats/habitat_profit_building_module.h"

#include <utility>

#include "habitats/habitat_food_needs_building_module.h"
#include "habitats/habitat_objects_building_module.h"
#include "habitats/habitat_upgrade_building_module.h"

namespace fernwake::habitats {

using foundation::CurrencyType;

HabitatProfitBuildingModule::HabitatProfitBuildingModule(
    persistence::StorageDictionary storage, HabitatFoodNeedsBuildingModule& needsModule,
    foundation::RoutineRunner& routineRunner, economy::GameState& gameState, economy::GameStats& gameStats,
    const std::vector<app::HabitatBuildingLevelProperties>& levelProperties,
    const HabitatObjectsBuildingModule& objectsModule, HabitatUpgradeBuildingModule& upgradeModule)
    : ProfitBuildingModule(std::move(storage), routineRunner, gameState, gameStats, Levels(levelProperties),
                           needsModule.TimeGroup(), nullptr, nullptr),
      _needsModule(needsModule),
      _objectsModule(objectsModule),
      _upgradedSubscription(upgradeModule.UpgradedEvent(), [this](int32_t level) { OnAnimalSlotUnlocked(level); }) {}

HabitatProfitBuildingModule::~HabitatProfitBuildingModule() { _upgradedSubscription.Reset(); }

void HabitatProfitBuildingModule::Release() {
  // The subscription goes first, so an upgrade raised while the base releases cannot start a
  // collection.
  _upgradedSubscription.Reset();
  ProfitBuildingModule::Release();
}

void HabitatProfitBuildingModule::FinishTimerForTutorial() {
  StackingProfitProcess().ShortenRunningInterval(TutorialIntervalSeconds);
}

int64_t HabitatProfitBuildingModule::AmountAt(const app::IProfitLevelProperties* level, CurrencyType type) const {
  return level ? level->ProfitPerStack().GetValue(type) : 0;
}

int64_t HabitatProfitBuildingModule::CurrentBaseAppealProfit() const {
  return AmountAt(CurrentLevelProperties(), CurrencyType::Appeal);
}

int64_t HabitatProfitBuildingModule::CurrentBaseXPProfit() const {
  return AmountAt(CurrentLevelProperties(), CurrencyType::XP);
}

// Compares the level records alone, without the objects' bonus: 15 appeal at the next level
// against 10 now gives 5.
int64_t HabitatProfitBuildingModule::ExtraBaseAppealProfitNextLevel() const {
  return AmountAt(NextLevelProperties(), CurrencyType::Appeal) - CurrentBaseAppealProfit();
}

int64_t HabitatProfitBuildingModule::ExtraBaseXPProfitNextLevel() const {
  return AmountAt(NextLevelProperties(), CurrencyType::XP) - CurrentBaseXPProfit();
}

int64_t HabitatProfitBuildingModule::BonusAppealProfit() const { return _objectsModule.CalculateBonusAppeal(); }

app::Currencies HabitatProfitBuildingModule::CalculateProfit(int64_t stacks,
                                                             const app::Currencies& profitPerStack) const {
  // The bonus goes into a copy of the amounts before the base sees them, so it counts per stack
  // and not once per collection: 10 appeal and a bonus of 15 are passed on as 25 per stack, with
  // XP unchanged.
  app::Currencies perStack = profitPerStack;
  perStack.SetValue(CurrencyType::Appeal, perStack.GetValue(CurrencyType::Appeal) + BonusAppealProfit());
  return ProfitBuildingModule::CalculateProfit(stacks, perStack);
}

void HabitatProfitBuildingModule::OnProfitCollected(const app::Currencies& profit, bool wasMaxed) {
  ProfitBuildingModule::OnProfitCollected(profit, wasMaxed);
  _needsModule.OnAppealCollected();
}

// A habitat fed 10 whose need rises to 12 is no longer fulfilled, so nothing is collected here; if
// the need stays at 10, the collection is tried.
void HabitatProfitBuildingModule::OnAnimalSlotUnlocked(int32_t) {
  // The tile has already pushed the new level: a habitat fed for it pays its stacks at once.
  if (_needsModule.IsFulfilled()) TryCollectProfit();
}

}  // namespace fernwake::habitats
