#pragma once
// The building shop's rules that need no UI tree: which shop buildings a grid lists and how (the
// filter), in which order (the comparer), the new or extra banner of an item, which of an item's
// buttons and which blocks of the info panel show, and how many columns a grid width holds.
//
// A building is listed as available whenever it is unlocked at the player's level; the balance's
// CashBuildingsForGoldAfterMaxEnabled flag changes the pricing only, never whether an unlocked
// building shows or how.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/animal_properties.h"
#include "app/records/building_properties.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/math/vector.h"
#include "ui/recycler/recycler_types.h"

namespace fernwake::views {

class BuildingShopItemElement final : public ui::recycler::IRecyclerElement {
 public:
  static constexpr float ElementWidth = 215.0f;
  static constexpr float ElementHeight = 270.0f;

  // The records belong to the balance, which outlives every list of its game.
  BuildingShopItemElement(const app::TARNBuildingProperties& buildingProperties,
                          const app::AnimalProperties* animalProperties, int32_t nextUnlockLevel, bool isLocked)
      : _buildingProperties(&buildingProperties),
        _animalProperties(animalProperties),
        _nextUnlockLevel(nextUnlockLevel),
        _isLocked(isLocked) {}

  host::Vector2 Size() const override { return {ElementWidth, ElementHeight}; }
  const app::TARNBuildingProperties& BuildingProperties() const { return *_buildingProperties; }
  // For a habitat, the first species record of its animal type; none otherwise or without one.
  const app::AnimalProperties* AnimalProperties() const { return _animalProperties; }
  // 0 for an available building, else the level shown on the lock.
  int32_t NextUnlockLevel() const { return _nextUnlockLevel; }
  bool IsLocked() const { return _isLocked; }
  bool HasBeenSeen() const { return _hasBeenSeen; }
  void SetSeen() { _hasBeenSeen = true; }

 private:
  const app::TARNBuildingProperties* _buildingProperties;
  const app::AnimalProperties* _animalProperties;
  int32_t _nextUnlockLevel;
  bool _isLocked;
  bool _hasBeenSeen = false;
};

using BuildingShopItemElementPtr = std::shared_ptr<BuildingShopItemElement>;

struct ShopFilterSettings {
  int32_t level = 1;
  int32_t maxLevel = 1;
  bool trashEnabled = true;
  bool movieTheaterEnabled = true;
};

// The elements of the buildings (the shop buildings of one grid's types, in balance order):
// buildings first unlocked above the maximum level, disabled trash cans and movie theaters left
// out; unlocked ones available, the others locked at their first unlock level. Unsorted. A
// building whose record lacks a name key, or a habitat without a species record of its animal,
// is listed all the same and logged once per building for the process.
std::vector<BuildingShopItemElementPtr> FilterShopBuildings(
    const std::vector<const app::TARNBuildingProperties*>& buildings,
    const std::vector<app::AnimalProperties>& animals, const ShopFilterSettings& settings);

// The name a shop entry shows: the record's name key, or its base key when it has none.
foundation::LocalizedString ShopBuildingName(const app::TARNBuildingProperties& building);

// Unlocked elements first; locked ones by their next unlock level at the player's level,
// unlocked ones by their first unlock level (0 without); then by the translated name in the
// current language's collation.
class TARNShopPopupComparer {
 public:
  explicit TARNShopPopupComparer(int32_t playerLevel) : _playerLevel(playerLevel) {}
  // Negative, 0 or positive. Translates both names: sorting a list goes through SortShopElements.
  int Compare(const BuildingShopItemElement& x, const BuildingShopItemElement& y) const;
  // Sorts stably, translating each name once.
  void Sort(std::vector<BuildingShopItemElementPtr>& elements) const;

 private:
  int CompareLevels(const BuildingShopItemElement& x, const BuildingShopItemElement& y) const;
  int32_t _playerLevel;
};

enum class BuildingShopUnlockState : int32_t { None = 0, New = 1, Extra = 2 };

// `purchases` are the shop purchases so far, `unlockLevelsReached` the building's limit at the
// player's level.
BuildingShopUnlockState GetBuildingShopUnlockState(bool isLocked, bool viewed, int32_t purchases,
                                                   int32_t unlockLevelsReached);

// Which of an item's price parts show. `limit` is the building's limit at the player's level.
struct BuildingShopItemButtons {
  bool limitBlock = false;
  bool quickBuy = false;
  bool getExtra = false;
  bool limitReached = false;
  // The currency whose style the quick buy and get-extra buttons take: the cost below the limit,
  // else the building's own construction cost.
  bool styleFromCost = true;
};
BuildingShopItemButtons GetBuildingShopItemButtons(bool available, int32_t purchases, int32_t limit,
                                                   int32_t goldCostAtMax, bool isLimitedBuilding);

// Which blocks of the info panel's purchase area show for an unlocked building.
struct ShopPurchaseArea {
  bool atMax = false;
  bool priceBlock = false;
  // The instant price and the tools amount.
  bool instantBlock = false;
  bool getExtraBlock = false;
  // Also hides the stats.
  bool limitReachedBlock = false;
  // The construction time reads "instant".
  bool instantTime = false;
};
ShopPurchaseArea GetShopPurchaseArea(int32_t constructionSeconds, int32_t purchases, int32_t limit,
                                     int32_t goldCostAtMax, bool isLimitedBuilding);

// The info panel's stat rows, in the panel's order.
enum class ShopInfoStat : int32_t {
  ConstructionReward = 0,
  Needs = 1,
  Appeal = 2,
  FeedingTime = 3,
  WorkingRange = 4,
  Profit = 5,
  TimeUntilProfit = 6,
  Provides = 7,
  MaxStock = 8,
  TrashCapacity = 9,
  Deterioration = 10,
  Power = 11,
};
inline constexpr int32_t ShopInfoStatCount = 12;

// The rows an unlocked building of that kind shows: habitats their reward, needs, appeal and
// feeding time; facilities their reward (not with a first level that stacks more than 1, which
// shows its max stock instead), needs, time until profit, profit and power when they have a power
// type; lounges, trash cans, decorations and special decorations theirs; a breeding center or a
// movie theater only its reward.
std::vector<ShopInfoStat> GetShopInfoStats(const app::TARNBuildingProperties& building);

// Columns of a grid whose viewport is that wide: whole element widths, 2 to 3.
int32_t ShopGridColumns(float viewportWidth);

}  // namespace fernwake::views
