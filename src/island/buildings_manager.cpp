/*
 * Prices shop buildings and keeps the list of those the player has viewed, asking the islands and
 * the warehouse for their counts on each call. The construction price starts from the building's
 * own cost and moves to gold, or grows in gold, with the copies obtained; the instant price builds
 * on it and on the speed-up price. The viewed list is loaded in the constructor, changed in memory
 * and written back by Serialize. A level-up takes buildings off that list, which makes them count
 * as new again.
 */
#include "island/buildings_manager.h"

#include <algorithm>
#include <utility>

#include "host/core/log.h"

namespace fernwake::island {

using app::Currency;
using app::TARNBuildingProperties;
using foundation::BuildingObtainSource;

BuildingsManager::BuildingsManager(persistence::StorageDictionary storage, economy::GameState& gameState,
                                   const IIslandBuildingCounts& islands, const IBuildingWarehouseCounts& warehouse,
                                   const app::Properties& properties)
    : _storage(std::move(storage)), _gameState(gameState), _islands(islands), _warehouse(warehouse),
      _properties(properties) {
  try {
    _viewed = _storage.GetList<std::string>(ViewedBuildingHistoryListKey);
  } catch (const persistence::StorageError& error) {
    // The save's history is not a list of texts: the shop shows every building as new again.
    host::EngineLog::Error("BuildingsManager: '" + std::string(ViewedBuildingHistoryListKey) +
                           "' read as empty: " + error.what());
    _viewed.clear();
  }
  // The handler captures this, so it is kept as a member for the destructor to unsubscribe; left
  // behind, it would call into a destroyed manager.
  _levelUpHandler = host::Event<int32_t>::Handler::Keyed(this, "BuildingsManager.OnVisuallyLevelledUp",
                                                        [this](int32_t level) { OnVisuallyLevelledUp(level); });
  _gameState.VisuallyLevelledUpEvent.Subscribe(_levelUpHandler);
}

BuildingsManager::~BuildingsManager() { _gameState.VisuallyLevelledUpEvent.Unsubscribe(_levelUpHandler); }

// The early return means that a key is not added twice here and that viewing a building again
// raises no event.
void BuildingsManager::AddViewedShopBuilding(const TARNBuildingProperties& building) {
  if (HasViewedShopBuilding(building)) return;
  _viewed.push_back(building.BaseKey());
  ViewedShopBuildingHistoryChangedEvent.Raise();
}

void BuildingsManager::RemoveViewedShopBuilding(const TARNBuildingProperties& building) {
  auto it = std::find(_viewed.begin(), _viewed.end(), building.BaseKey());
  if (it == _viewed.end()) return;
  _viewed.erase(it);
  ViewedShopBuildingHistoryChangedEvent.Raise();
}

bool BuildingsManager::HasViewedShopBuilding(const TARNBuildingProperties& building) const {
  return std::find(_viewed.begin(), _viewed.end(), building.BaseKey()) != _viewed.end();
}

int32_t BuildingsManager::GetObtainedBuildingCount(const TARNBuildingProperties& building,
                                                   BuildingObtainSource source) const {
  return _islands.GetObtainedBuildingCount(building.BaseKey(), source) +
         _warehouse.GetObtainedBuildingCount(building.BaseKey(), source);
}

int32_t BuildingsManager::GetTotalBuildingCount(const TARNBuildingProperties& building) const {
  return _islands.GetTotalBuildingCount(building.BaseKey()) + _warehouse.GetBuildingCount(building.BaseKey());
}

// Counts entries, not distinct levels, and needs no sorted list: with unlock levels {1, 5, 5, 12},
// level 5 gives 3 and level 0 gives 0.
int32_t BuildingsManager::GetBuildingLimit(int32_t level, const std::vector<int32_t>& unlockLevels) {
  if (unlockLevels.empty()) return 1;
  return static_cast<int32_t>(std::count_if(unlockLevels.begin(), unlockLevels.end(),
                                            [level](int32_t unlock) { return unlock <= level; }));
}

Currency BuildingsManager::GetConstructionCost(const TARNBuildingProperties& building) const {
  const Currency cost = building.ConstructionCost();
  // Without unlock levels, a valid cost or a gold price at the maximum, the gold rules below don't
  // apply and the cost stands.
  if (building.UnlockLevels().empty() || !cost.IsValid() || building.GoldCostAtMax() == 0) return cost;
  const int32_t shop = GetObtainedBuildingCount(building, BuildingObtainSource::ShopPurchase);
  // A negative count is taken as 0 so that it can't lower the price.
  const int64_t extra = std::max(0, GetObtainedBuildingCount(building, BuildingObtainSource::GoldPurchaseExtra));
  // A gold price grows with the extra copies whether or not the limit is reached: a cost of 50
  // with 3 extra copies gives 50 + 2 × 3 = 56.
  if (cost.IsMatchingName(foundation::CurrencyType::Gold))
    return Currency(cost.Name(), cost.Value() + ConstructionCostGoldPenalty * extra);
  // Another currency holds until the shop purchases reach the limit; from then on gold replaces
  // it. A GoldCostAtMax of 20 with 3 extra copies gives 3 × 2 + 20 = 26.
  if (shop >= GetBuildingLimit(_gameState.Level(), building.UnlockLevels()))
    return Currency::GoldCurrency(extra * ConstructionCostGoldPenalty + building.GoldCostAtMax());
  return cost;
}

Currency BuildingsManager::GetConstructionTimeSpeedupCost(const TARNBuildingProperties& building) const {
  return Currency::GoldCurrency(_properties.GoldCostBucketsProperties().BuildingConstructionBuckets().GetGoldCostForSeconds(
      building.ConstructionDurationSeconds(), foundation::MultiplierType::UpspeedGoldCost));
}

Currency BuildingsManager::GetInstantConstructionCost(const TARNBuildingProperties& building) const {
  const Currency cost = GetConstructionCost(building);
  // A construction price in another currency counts as 0 in this gold sum.
  const int64_t gold = cost.IsMatchingName(foundation::CurrencyType::Gold) ? cost.Value() : 0;
  // The building's own instant cost acts as a floor: 26 gold plus a speed-up of 5 makes 31, which
  // a floor of 30 leaves alone and a floor of 40 raises to 40.
  return Currency::GoldCurrency(
      std::max(gold + GetConstructionTimeSpeedupCost(building).Value(), building.ConstructionInstantGoldCost()));
}

int32_t BuildingsManager::GetNewBuildingCount(foundation::BuildingType types) const {
  return GetNewBuildingCount(
      _properties.BuildingPropertiesList().GetBuildings(foundation::BuildingAvailability::Shop, types));
}

int32_t BuildingsManager::GetNewBuildingCount(const std::vector<const TARNBuildingProperties*>& buildings) const {
  const auto& flags = _properties.FeatureFlagProperties();
  const int32_t level = _gameState.Level();
  int32_t count = 0;
  for (const TARNBuildingProperties* building : buildings) {
    if (!building) continue;
    // Disabled kinds are recognised by their property class, so they drop out of a list supplied
    // by a caller too.
    if (!flags.TrashEnabled() && dynamic_cast<const app::TrashCanBuildingProperties*>(building)) continue;
    if (!flags.MovieTheaterEnabled() && dynamic_cast<const app::MovieTheaterBuildingProperties*>(building)) continue;
    if (!building->IsUnlocked(level) || HasViewedShopBuilding(*building)) continue;
    ++count;
  }
  return count;
}

void BuildingsManager::OnVisuallyLevelledUp(int32_t level) {
  for (const TARNBuildingProperties* building : _properties.BuildingPropertiesList().GetBuildings(
           foundation::BuildingAvailability::Shop, foundation::BuildingType::AllBuildings)) {
    const auto& levels = building->UnlockLevels();
    // The match is exact: a building becomes new again when this very level unlocks a copy of it,
    // not when the level merely lies above an earlier unlock.
    if (std::find(levels.begin(), levels.end(), level) != levels.end()) RemoveViewedShopBuilding(*building);
  }
  // Raised even if nothing left the list, since the count of new buildings depends on the level as
  // well. Each removal above has raised it too, so listeners may hear it several times per
  // level-up.
  ViewedShopBuildingHistoryChangedEvent.Raise();
}

void BuildingsManager::Serialize() { _storage.Set(ViewedBuildingHistoryListKey, _viewed); }

}  // namespace fernwake::island
