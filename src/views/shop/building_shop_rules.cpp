/*
 * Decides, without any UI, which buildings the shop lists, in what order, and which buttons,
 * blocks and stat rows they show. FilterShopBuildings turns building records into shared elements,
 * and TARNShopPopupComparer then orders those by lock, level and translated name. The remaining
 * functions compute plain values from the numbers passed in. The elements point at the building
 * and animal records instead of copying them, so both must outlive the list.
 */
#include "views/shop/building_shop_rules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "foundation/collections/query_support.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::views {

using foundation::BuildingType;

namespace {

// Reads the front entry as the first level. A building without levels gives 0, so it sorts ahead
// of unlocked buildings that start at level 1.
int32_t FirstUnlockLevel(const app::TARNBuildingProperties& building) {
  const std::vector<int32_t>& levels = building.UnlockLevels();
  return levels.empty() ? 0 : levels.front();
}

// A balance fault of one building is reported once, not on every showing of its grid.
void ReportOnce(const app::TARNBuildingProperties& building, const std::string& problem) {
  static std::set<std::string> reported;
  // The newline keeps key and problem apart, so a building with two different problems is logged
  // once for each of them.
  if (!reported.insert(building.BaseKey() + '\n' + problem).second) return;
  host::EngineLog::Error("[BuildingShop] Shop building '" + building.BaseKey() + "' " + problem +
                         "; it is listed with the stand-in art");
}

}  // namespace

std::vector<BuildingShopItemElementPtr> FilterShopBuildings(
    const std::vector<const app::TARNBuildingProperties*>& buildings,
    const std::vector<app::AnimalProperties>& animals, const ShopFilterSettings& settings) {
  std::vector<BuildingShopItemElementPtr> elements;
  elements.reserve(buildings.size());
  for (const app::TARNBuildingProperties* building : buildings) {
    if (building == nullptr) continue;
    if (FirstUnlockLevel(*building) > settings.maxLevel) continue;
    const BuildingType type = building->BuildingType();
    if (type == BuildingType::TrashCan && !settings.trashEnabled) continue;
    if (type == BuildingType::MovieTheater && !settings.movieTheaterEnabled) continue;
    if (building->StringReference().empty()) ReportOnce(*building, "has no name key");
    const app::AnimalProperties* animal = nullptr;
    if (const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building)) {
      const auto it = std::find_if(animals.begin(), animals.end(), [habitat](const app::AnimalProperties& a) {
        return a.AnimalType() == habitat->AnimalType();
      });
      if (it != animals.end()) {
        // The element keeps this address, so the caller's animals vector must outlive the elements
        // and must not reallocate meanwhile.
        animal = &*it;
      } else {
        ReportOnce(*building, "has no species record of its animal");
      }
    }
    if (building->IsUnlocked(settings.level)) {
      elements.push_back(std::make_shared<BuildingShopItemElement>(*building, animal, 0, false));
      continue;
    }
    const int32_t next = building->GetNextUnlockLevel(settings.level);
    // A locked building with no further unlock level has no number for its lock and is left out.
    if (next == app::TARNBuildingProperties::NoUnlockLevel) continue;
    elements.push_back(std::make_shared<BuildingShopItemElement>(*building, animal, next, true));
  }
  return elements;
}

foundation::LocalizedString ShopBuildingName(const app::TARNBuildingProperties& building) {
  if (building.StringReference().empty()) return foundation::Localization::Literal(building.BaseKey());
  return building.LocalizedName();
}

// Locked and unlocked elements are told apart first, so the two levels compared below are of the
// same kind. Two unlocked buildings with first levels 3 and 7 give -1.
int TARNShopPopupComparer::CompareLevels(const BuildingShopItemElement& x, const BuildingShopItemElement& y) const {
  if (x.IsLocked() != y.IsLocked()) return x.IsLocked() ? 1 : -1;
  const int32_t a = x.IsLocked() ? x.BuildingProperties().GetNextUnlockLevel(_playerLevel)
                                 : FirstUnlockLevel(x.BuildingProperties());
  const int32_t b = y.IsLocked() ? y.BuildingProperties().GetNextUnlockLevel(_playerLevel)
                                 : FirstUnlockLevel(y.BuildingProperties());
  return a < b ? -1 : (a > b ? 1 : 0);
}

int TARNShopPopupComparer::Compare(const BuildingShopItemElement& x, const BuildingShopItemElement& y) const {
  if (const int byLevel = CompareLevels(x, y); byLevel != 0) return byLevel;
  return foundation::CompareTextKeys(ShopBuildingName(x.BuildingProperties())->Translate(),
                                     ShopBuildingName(y.BuildingProperties())->Translate());
}

void TARNShopPopupComparer::Sort(std::vector<BuildingShopItemElementPtr>& elements) const {
  std::vector<std::pair<std::string, BuildingShopItemElementPtr>> named;
  named.reserve(elements.size());
  for (BuildingShopItemElementPtr& element : elements) {
    // std::move is just a cast here: the pointer is emptied inside emplace_back, after the name
    // has been read through it. Elements must not be null.
    named.emplace_back(ShopBuildingName(element->BuildingProperties())->Translate(), std::move(element));
  }
  std::stable_sort(named.begin(), named.end(), [this](const auto& x, const auto& y) {
    if (const int byLevel = CompareLevels(*x.second, *y.second); byLevel != 0) return byLevel < 0;
    return foundation::CompareTextKeys(x.first, y.first) < 0;
  });
  for (size_t i = 0; i < named.size(); ++i) elements[i] = std::move(named[i].second);
}

// With one unlock level reached and no purchase the result is New. A second level reached, or one
// purchase made, turns it into Extra. Being locked or already viewed overrides both.
BuildingShopUnlockState GetBuildingShopUnlockState(bool isLocked, bool viewed, int32_t purchases,
                                                   int32_t unlockLevelsReached) {
  if (isLocked || viewed) return BuildingShopUnlockState::None;
  return unlockLevelsReached == 1 && purchases == 0 ? BuildingShopUnlockState::New : BuildingShopUnlockState::Extra;
}

// For an available building exactly one of quickBuy, getExtra and limitReached is set. With 3
// purchases, a limit of 3 and a gold cost of 50, the limit block shows with getExtra, or with
// limitReached for a limited building. With a gold cost of 0 the same counts keep quickBuy.
BuildingShopItemButtons GetBuildingShopItemButtons(bool available, int32_t purchases, int32_t limit,
                                                   int32_t goldCostAtMax, bool isLimitedBuilding) {
  BuildingShopItemButtons buttons;
  const bool belowLimit = purchases < limit;
  buttons.limitBlock = available && goldCostAtMax != 0;
  buttons.quickBuy = available && (belowLimit || goldCostAtMax == 0);
  const bool atMax = available && !belowLimit && goldCostAtMax != 0;
  buttons.getExtra = atMax && !isLimitedBuilding;
  buttons.limitReached = atMax && isLimitedBuilding;
  buttons.styleFromCost = belowLimit;
  return buttons;
}

// The price block and the at-maximum blocks exclude each other. A construction time of 0 seconds
// drops the instant block and sets instantTime instead, since there is nothing to skip.
ShopPurchaseArea GetShopPurchaseArea(int32_t constructionSeconds, int32_t purchases, int32_t limit,
                                     int32_t goldCostAtMax, bool isLimitedBuilding) {
  ShopPurchaseArea area;
  area.atMax = purchases >= limit && goldCostAtMax != 0;
  area.priceBlock = !area.atMax;
  area.instantBlock = constructionSeconds > 0 && !area.atMax;
  area.getExtraBlock = area.atMax && !isLimitedBuilding;
  area.limitReachedBlock = area.atMax && isLimitedBuilding;
  area.instantTime = constructionSeconds <= 0;
  return area;
}

std::vector<ShopInfoStat> GetShopInfoStats(const app::TARNBuildingProperties& building) {
  using S = ShopInfoStat;
  switch (building.BuildingType()) {
    case BuildingType::Habitat:
      return {S::ConstructionReward, S::Needs, S::Appeal, S::FeedingTime};
    case BuildingType::EmployeeLounge:
      return {S::ConstructionReward, S::WorkingRange, S::Provides};
    case BuildingType::TrashCan:
      return {S::ConstructionReward, S::Appeal, S::WorkingRange, S::TrashCapacity};
    case BuildingType::Decoration:
      return {S::ConstructionReward};
    case BuildingType::SpecialDecoration:
      return {S::ConstructionReward, S::Needs, S::Profit, S::Deterioration};
    case BuildingType::BreedingCenter:
    case BuildingType::MovieTheater:
      return {S::ConstructionReward};
    default:
      break;
  }
  const auto* facility = dynamic_cast<const app::FacilityBuildingProperties*>(&building);
  if (facility == nullptr) return {S::ConstructionReward};
  const app::FacilityBuildingLevelProperties* first =
      facility->LevelPropertiesList().empty() ? nullptr : &facility->LevelPropertiesList().front();
  // The first level alone decides. A facility whose first level stacks 3 profits lists Needs,
  // TimeUntilProfit, Profit and MaxStock, without the construction reward. One without levels
  // keeps the reward and gets no power row.
  const bool maxStock = first != nullptr && first->ProfitMaxStacks() > 1;
  std::vector<ShopInfoStat> stats;
  if (!maxStock) stats.push_back(S::ConstructionReward);
  stats.insert(stats.end(), {S::Needs, S::TimeUntilProfit, S::Profit});
  if (maxStock) stats.push_back(S::MaxStock);
  if (first != nullptr && first->PowerType() != foundation::BuildingPowerType::None) stats.push_back(S::Power);
  return stats;
}

int32_t ShopGridColumns(float viewportWidth) {
  const float columns = std::floor(viewportWidth / BuildingShopItemElement::ElementWidth);
  // A width of 400 holds 1 whole element and is raised to 2 columns; 700 gives 3, and 1000 holds 4
  // but is cut to 3. Clamping before the cast keeps a huge width within the integer's range.
  return static_cast<int32_t>(std::clamp(columns, 2.0f, 3.0f));
}

}  // namespace fernwake::views
