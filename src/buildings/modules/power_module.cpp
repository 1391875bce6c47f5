/*
 * Holds a facility's stock of power: added stacks drain it, a replenishment fills it, and an
 * upgrade raises it by the gain in maximum power. The limits and costs come from the records of
 * the current and next level, which SetBuildingLevel selects. Every change of stock or level ends
 * in RaiseChanged, so listeners hear of power and suspension together.
 */
#include "buildings/modules/power_module.h"

#include <algorithm>
#include <limits>

#include "app/device/record_reads.h"
#include "economy/stats/game_stats.h"

namespace fernwake::buildings {
namespace {

constexpr const char* kOwner = "PowerModule";

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // An overflowing sum has two operands of the same sign, so the sign of b alone tells which end
  // was passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  // Taking away a negative number can only overflow upwards, a positive one only downwards.
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

PowerModule::PowerModule(economy::GameStats& gameStats, persistence::StorageDictionary storage,
                         island::IBuildingUpgradeModule& upgradeModule,
                         const std::vector<app::FacilityBuildingLevelProperties>& levelProperties)
    : _gameStats(gameStats),
      _storage(std::move(storage)),
      _upgradeModule(&upgradeModule),
      _levelProperties(levelProperties),
      _upgradedHandler(this, &PowerModule::OnUpgraded) {
  const app::FacilityBuildingLevelProperties* first = Record(0);
  const int64_t full = first ? first->MaxPower() : 0;
  // Without a usable saved value the facility starts with the first level's full stock.
  _currentPower = app::records::Read<int64_t>(_storage, CurrentPowerKey, full, kOwner);
  _currentLevelProperties = Record(0);
  _nextLevelProperties = Record(1);
  // Subscribed last, when the stock and records that OnUpgraded's listeners may read are set.
  _upgradeModule->UpgradedEvent().Subscribe(_upgradedHandler);
}

PowerModule::~PowerModule() { Release(); }

void PowerModule::Release() {
  // The cleared pointer makes a second call harmless, so Release may run before the destructor
  // does. The upgrade module must still be alive at the first call.
  if (!_upgradeModule) return;
  _upgradeModule->UpgradedEvent().Unsubscribe(_upgradedHandler);
  _upgradeModule = nullptr;
}

// Clamps to the first or last record and returns null only for an empty list. The pointers lead
// into the level list itself, so it must not be changed while the module holds them.
const app::FacilityBuildingLevelProperties* PowerModule::Record(int64_t index) const {
  if (_levelProperties.empty()) return nullptr;
  if (index < 0) return &_levelProperties.front();
  if (static_cast<uint64_t>(index) >= _levelProperties.size()) return &_levelProperties.back();
  return &_levelProperties[static_cast<size_t>(index)];
}

void PowerModule::SetBuildingLevel(int32_t level) {
  _buildingLevel = level;
  _currentLevelProperties = Record(level);
  _nextLevelProperties = Record(int64_t{level} + 1);
  RaiseChanged();
}

int64_t PowerModule::MaxPower() const { return _currentLevelProperties ? _currentLevelProperties->MaxPower() : 0; }
int64_t PowerModule::PowerCost() const { return _currentLevelProperties ? _currentLevelProperties->PowerCost() : 0; }

int64_t PowerModule::BonusPowerNextLevel() const {
  const int64_t next = _nextLevelProperties ? _nextLevelProperties->MaxPower() : 0;
  return SaturatingSub(next, MaxPower());
}

int64_t PowerModule::PowerReplenishCashCost() const {
  return _currentLevelProperties ? _currentLevelProperties->PowerReplenishCashCost() : 0;
}

foundation::BuildingPowerType PowerModule::PowerType() const {
  return _currentLevelProperties ? _currentLevelProperties->PowerType() : foundation::BuildingPowerType::None;
}

foundation::BuildingPowerType PowerModule::PowerTypeNextLevel() const {
  return _nextLevelProperties ? _nextLevelProperties->PowerType() : foundation::BuildingPowerType::None;
}

bool PowerModule::IsMaxLevel() const {
  // Comparing addresses works because Record hands out the last element for the top level and any
  // beyond it. The null check comes first, as back() is undefined on an empty list.
  return _currentLevelProperties != nullptr && _currentLevelProperties == &_levelProperties.back();
}

bool PowerModule::IsSuspended() const {
  // A stock equal to the cost still pays for one stack, so only a smaller one suspends.
  return PowerType() == foundation::BuildingPowerType::Limited && _currentPower < PowerCost();
}

int32_t PowerModule::StacksRemaining() const {
  const int64_t cost = PowerCost();
  // Without a cost the stock never runs out; the int maximum leaves the limit to the stack room.
  if (cost <= 0) return std::numeric_limits<int32_t>::max();
  if (_currentPower <= 0) return 0;
  // Whole stacks only: a stock of 10 at a cost of 3 pays for 3.
  const int64_t stacks = _currentPower / cost;
  if (stacks > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(stacks);
}

void PowerModule::OnStacksAdded(int64_t amount) {
  // Only a limited stock pays for stacks: a None or Unlimited level would otherwise drain a stock
  // that a later Limited level starts from.
  if (PowerType() != foundation::BuildingPowerType::Limited || amount <= 0) return;
  int64_t used = 0;
  if (__builtin_mul_overflow(amount, PowerCost(), &used)) used = std::numeric_limits<int64_t>::max();
  // The stock stops at 0: with 10 left, 5 stacks at a cost of 3 use 15 and leave 0, not -5.
  _currentPower = std::max<int64_t>(SaturatingSub(_currentPower, used), 0);
  RaiseChanged();
}

void PowerModule::Replenish() {
  // Sets the stock to the maximum rather than adding to it, and takes no cash itself.
  _currentPower = MaxPower();
  _gameStats.Buildings().PowerReplenished();
  RaiseChanged();
}

void PowerModule::OnUpgraded(int32_t level) {
  const app::FacilityBuildingLevelProperties* reached = Record(level);
  const app::FacilityBuildingLevelProperties* left = Record(int64_t{level} - 1);
  // Read by index and not through MaxPower(), so the result is the same whether SetBuildingLevel
  // has run yet or not. If the maximum goes from 100 to 150, a stock of 30 becomes 80; the missing
  // 70 stays missing.
  const int64_t rise = SaturatingSub(reached ? reached->MaxPower() : 0, left ? left->MaxPower() : 0);
  _currentPower = SaturatingAdd(_currentPower, rise);
  RaiseChanged();
}

void PowerModule::RaiseChanged() {
  PowerChangedEvent.Raise();
  // Raised even when the suspension has not changed, so a listener has to ask IsSuspended for the
  // state.
  _suspensionChangedEvent.Raise();
}

persistence::StorageDictionary PowerModule::Serialize() const {
  persistence::StorageDictionary node = _storage;
  node.Set(CurrentPowerKey, _currentPower);
  return node;
}

}  // namespace fernwake::buildings
