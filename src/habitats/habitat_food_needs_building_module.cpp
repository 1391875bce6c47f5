/*
 * Tracks how much food a habitat has received against what its level asks for, and lets a time
 * group run or stand still accordingly. Feeding adds to the amount, collecting the appeal sets it
 * back to zero, and a new level changes the maximum. Each of these paths then refreshes the clock
 * and the trays, which would otherwise show the former state. NeedsChangedEvent is raised before
 * that refresh, so its listeners must not rely on the clock or trays being up to date.
 */
#include "habitats/habitat_food_needs_building_module.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "habitats/habitat_objects_building_module.h"
#include "host/core/log.h"
#include "persistence/clock/time_storage.h"

namespace fernwake::habitats {

using foundation::CurrencyType;
using persistence::StorageDictionary;

namespace {

constexpr std::string_view Owner = "HabitatFoodNeedsBuildingModule";

void LogWarning(const std::string& message) { host::EngineLog::Warning("[" + std::string(Owner) + "]: " + message); }

// Addition overflows only when both operands have the same sign, so the sign of b alone tells
// which limit to return.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

}  // namespace

// Only the three foods have a counterpart. For other currencies the constructor logs an error, and
// UpdateTrays falls back to AnimalNeeds::None.
std::optional<AnimalNeeds> HabitatFoodNeedsBuildingModule::CurrencyToNeedsMapping(CurrencyType currencyType) {
  switch (currencyType) {
    case CurrencyType::FoodVegetables: return AnimalNeeds::Vegetables;
    case CurrencyType::FoodMeat: return AnimalNeeds::Meat;
    case CurrencyType::FoodFish: return AnimalNeeds::Fish;
    default: return std::nullopt;
  }
}

// The trays are requested from the objects module in the initializer list, so that module must be
// built first.
HabitatFoodNeedsBuildingModule::HabitatFoodNeedsBuildingModule(
    economy::GameStats& gameStats, StorageDictionary storage,
    const std::vector<app::HabitatBuildingLevelProperties>& levelProperties, CurrencyType needsType,
    const HabitatObjectsBuildingModule& objectsModule, int32_t buildingLevel)
    : _gameStats(gameStats),
      _storage(std::move(storage)),
      _levelProperties(levelProperties),
      _needsType(needsType),
      _foodTrays(objectsModule.GetHabitatObjects<HabitatFoodTrayObject>()),
      _timeGroup(persistence::ReadTimeGroupRecord(app::records::Child(_storage, TimeGroupKey, Owner))) {
  // Read before UpdateLevel, which uses the current amount to work out the extra need of the next
  // level.
  _currentNeeds = app::records::Read<int64_t>(_storage, CurrentNeedsKey, 0, Owner);
  if (!CurrencyToNeedsMapping(_needsType)) {
    host::EngineLog::Error("[" + std::string(Owner) + "]: " + foundation::EnumExtensions::EnumName(_needsType) +
                           " is no food; the trays show none.");
  }
  UpdateLevel(buildingLevel);
  UpdateTrays();
  UpdateClock();
}

// The level is a zero-based index, clamped to the list: with three records, level 5 gives record 2
// and level -1 gives record 0. Null comes back only for an empty list.
const app::HabitatBuildingLevelProperties* HabitatFoodNeedsBuildingModule::LevelRecord(int32_t level) const {
  if (_levelProperties.empty()) return nullptr;
  const auto last = static_cast<int32_t>(_levelProperties.size()) - 1;
  return &_levelProperties[static_cast<size_t>(std::clamp(level, 0, last))];
}

// Negative after overfeeding: a maximum of 10 with 14 given yields -4. The subtraction can
// overflow only with operands of opposite sign, so a negative current amount means the upper
// limit.
int64_t HabitatFoodNeedsBuildingModule::Missing() const {
  int64_t missing = 0;
  if (__builtin_sub_overflow(_maximumNeeds, _currentNeeds, &missing))
    return _currentNeeds < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return missing;
}

int64_t HabitatFoodNeedsBuildingModule::RequiredNeeds() const {
  // The clamp turns a surplus into 0, so the -4 of an overfed habitat is never shown as a cost.
  const float missing = std::clamp(static_cast<float>(Missing()), 0.0f, 2147483648.0f);
  return static_cast<int64_t>(missing);
}

app::Currency HabitatFoodNeedsBuildingModule::RequiredNeedsCost() const {
  return app::Currency(foundation::EnumExtensions::EnumName(_needsType), RequiredNeeds());
}

void HabitatFoodNeedsBuildingModule::UpdateLevel(int32_t level) {
  const auto* record = LevelRecord(level);
  _maximumNeeds = record ? record->FoodNeedsAmount() : 0;
  NeedsChangedEvent.Raise();
  const auto* next = LevelRecord(level + 1);
  // What the next level asks beyond the food still owed now: with 30 for the next level, a maximum
  // of 20 and 5 given, 15 are owed and the extra is 30 - 15 = 15. At the last level the clamp in
  // LevelRecord returns the same record again.
  _extraNeedsNextLevel = (next ? next->FoodNeedsAmount() : 0) - RequiredNeeds();
}

void HabitatFoodNeedsBuildingModule::SetBuildingLevel(int32_t level) {
  UpdateLevel(level);
  // A new animal raises the need: a habitat fed for the old one must stop earning until fed again.
  UpdateClock();
  UpdateTrays();
}

// Time runs at normal speed only while the habitat stands on the island and is fed; if either
// fails, the scale of 0 halts it.
void HabitatFoodNeedsBuildingModule::UpdateClock() { _timeGroup.SetScale(_isOnIsland && IsFulfilled() ? 1.0 : 0.0); }

void HabitatFoodNeedsBuildingModule::UpdateTrays() {
  using Tray = HabitatFoodTrayObject::ETrayState;
  for (HabitatFoodTrayObject* tray : _foodTrays) {
    // Suspension takes precedence over the food state, so even a fed habitat shows disabled trays.
    if (_feedingDisabled) {
      tray->UpdateTrayState(Tray::Disabled, AnimalNeeds::None);
    } else if (IsFulfilled()) {
      tray->UpdateTrayState(Tray::Full, CurrencyToNeedsMapping(_needsType).value_or(AnimalNeeds::None));
    } else {
      tray->UpdateTrayState(Tray::Empty, AnimalNeeds::None);
    }
  }
}

void HabitatFoodNeedsBuildingModule::AddToIsland(island::BaseIsland&) {
  _isOnIsland = true;
  UpdateClock();
}

void HabitatFoodNeedsBuildingModule::RemoveFromIsland(island::BaseIsland&) {
  _isOnIsland = false;
  UpdateClock();
}

void HabitatFoodNeedsBuildingModule::SetSuspensionStatus(bool isSuspended) {
  // Blocks feeding and changes the trays; the clock does not depend on it.
  _feedingDisabled = isSuspended;
  UpdateTrays();
}

FeedingResult HabitatFoodNeedsBuildingModule::WouldAcceptFeeding(CurrencyType needsType, int32_t amount) const {
  if (needsType != _needsType) return FeedingResult::WrongNeedsType;
  // Food given to a level that needs none, or to a suspended habitat, would be spent for nothing.
  if (_maximumNeeds < 1 || _feedingDisabled) return FeedingResult::AmountTooLow;
  // One feeding must cover the whole gap: with a maximum of 20 and 5 given, 15 is accepted and 14
  // is refused.
  if (amount < Missing()) return FeedingResult::AmountTooLow;
  return FeedingResult::Success;
}

bool HabitatFoodNeedsBuildingModule::TryFeeding(CurrencyType needsType, int32_t amount) {
  const FeedingResult result = WouldAcceptFeeding(needsType, amount);
  // These two refusals share their result with a plain shortage, so the log is what tells them
  // apart. A plain shortage is not logged.
  if (result == FeedingResult::AmountTooLow && needsType == _needsType) {
    if (_maximumNeeds < 1) {
      LogWarning("Feeding refused: this level needs no food.");
    } else if (_feedingDisabled) {
      LogWarning("Feeding refused: the habitat is suspended.");
    }
  }
  if (result != FeedingResult::Success) {
    FeedingAttemptEvent.Raise(result, needsType);
    return false;
  }
  // Feeding comes before the event, so listeners to a success see the new amount, clock and trays.
  Feed(amount);
  FeedingAttemptEvent.Raise(FeedingResult::Success, needsType);
  return true;
}

void HabitatFoodNeedsBuildingModule::SetCurrentNeeds(int64_t value) {
  if (value == _currentNeeds) return;
  _currentNeeds = value;
  NeedsChangedEvent.Raise();
}

void HabitatFoodNeedsBuildingModule::Feed(int32_t amount) {
  // A surplus is kept: 5 plus 20 against a maximum of 20 leaves 25, which counts towards a higher
  // maximum until the appeal is collected.
  if (amount != 0) SetCurrentNeeds(SaturatingAdd(_currentNeeds, amount));
  _gameStats.Buildings().AnimalsFed();
  UpdateClock();
  UpdateTrays();
}

void HabitatFoodNeedsBuildingModule::OnAppealCollected() {
  // Any surplus is lost too, so the next feeding must cover the level's full need.
  SetCurrentNeeds(0);
  UpdateClock();
  UpdateTrays();
}

StorageDictionary HabitatFoodNeedsBuildingModule::Serialize() const {
  // Starts from the loaded node, so keys this module does not use stay in the output.
  StorageDictionary node = _storage;
  node.Set(CurrentNeedsKey, _currentNeeds);
  persistence::WriteTimeGroupRecord(node, TimeGroupKey, _timeGroup.Serialize());
  return node;
}

}  // namespace fernwake::habitats
