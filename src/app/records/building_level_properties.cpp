/*
 * Turns the balance's level nodes into typed records and works out the multiplied amounts that the
 * upgrade records hand out. A CreateAllNested call passes the parent node to a shared template,
 * which builds one record from each child of the matching type; zoo levels are taken from the root
 * instead. Constructors read their keys straight into members, so a missing required key is found
 * while the records are built and not during play. Afterwards the node is no longer needed: plain
 * values are returned as stored, while upgrade costs, upgrade rewards and facility profit go
 * through the MultiplierProperties pointer again on each call.
 */
#include "app/records/building_level_properties.h"

#include <string>

#include "host/core/log.h"

namespace fernwake::app {

using foundation::BuildingAction;
using foundation::BuildingType;
using foundation::CurrencyType;
using foundation::RewardType;

namespace {

// For records that apply multipliers. The child's type is matched against T::PropertiesTypeKey, so
// T needs that constant and a public constructor taking these three arguments. The lambda may
// capture by reference because the finished records are returned by value, so the callback has
// done its work before the arguments go away. The records themselves keep the address of
// multipliers, which therefore has to live longer than the returned vector.
template <class T>
std::vector<T> Nested(const IPropertyDictionary& node, BuildingType type, const MultiplierProperties& multipliers) {
  return node.GetAllNestedPropertyDictionariesWithType(
      T::PropertiesTypeKey, [&](const IPropertyDictionary& child) { return T(child, type, multipliers); });
}

// For records built from their node alone, here the habitat levels and the habitat's objects. The
// argument count alone selects between the two overloads, so a record type that starts to need the
// building type or multipliers must change its call as well as its constructor.
template <class T>
std::vector<T> Nested(const IPropertyDictionary& node) {
  return node.GetAllNestedPropertyDictionariesWithType(T::PropertiesTypeKey,
                                                       [](const IPropertyDictionary& child) { return T(child); });
}

}  // namespace

// Runs before the members of the facility, lounge and trash can records are read, so a node that
// lacks both an upgrade key and one of the kind's own keys fails on the upgrade key. The four base
// costs and rewards and the duration are required, even on a level that nobody upgrades from; the
// other three keys have defaults. Amounts are stored unmultiplied, since the accessors below
// multiply them and doing it here too would count the multiplier twice.
UpgradeBuildingLevelProperties::UpgradeBuildingLevelProperties(const IPropertyDictionary& node, BuildingType buildingType,
                                                               const MultiplierProperties& multipliers)
    : _buildingType(buildingType),
      _multipliers(&multipliers),
      _baseInstantUpgradeCost(node.GetProperty<Currency>("instantUpgradeCost")),
      _baseInstantUpgradeReward(node.GetProperty<Currency>("instantUpgradeReward")),
      _baseTimedUpgradeCost(node.GetProperty<Currency>("timedUpgradeCost")),
      _baseTimedUpgradeReward(node.GetProperty<Currency>("timedUpgradeReward")),
      _baseUpgradeCompletionReward(node.GetOptionalProperty<Currency>("upgradeCompletionReward", Currency::Invalid())),
      _upgradeDurationSeconds(node.GetProperty<double>("upgradeDurationSeconds")),
      _upgradeCranes(node.GetOptionalProperty<int32_t>("upgradeCranes", 1)),
      _suspendBuildingWhileUpgrading(node.GetOptionalProperty<bool>("suspendBuildingWhileUpgrading", true)) {}

// Costs are looked up by building kind, action and currency. With a base of 500 and a multiplier
// of 2 for this kind, StartUpgrade and the base's currency, the result is 1000, while
// BaseTimedUpgradeCost still gives 500.
Currency UpgradeBuildingLevelProperties::TimedUpgradeCost() const {
  // The currency type comes from the base amount itself, so changing a cost from one currency to
  // another in the balance also changes which multiplier applies to it.
  return _baseTimedUpgradeCost * _multipliers->GetBuildingMultiplier(_buildingType, BuildingAction::StartUpgrade,
                                                                     _baseTimedUpgradeCost.ToCurrencyType());
}

// Looked up under its own action, StartUpgradeInstant, so a multiplier on timed upgrades does not
// carry over to instant ones.
Currency UpgradeBuildingLevelProperties::InstantUpgradeCost() const {
  return _baseInstantUpgradeCost *
         _multipliers->GetBuildingMultiplier(_buildingType, BuildingAction::StartUpgradeInstant,
                                             _baseInstantUpgradeCost.ToCurrencyType());
}

// Rewards are looked up by reward type and currency only. The building kind plays no part, so a
// reward multiplier reaches the upgrades of each kind of building alike, unlike the cost
// multipliers above.
Currency UpgradeBuildingLevelProperties::TimedUpgradeReward() const {
  return _baseTimedUpgradeReward *
         _multipliers->GetRewardMultiplier(RewardType::BuildingStartUpgrade, _baseTimedUpgradeReward.ToCurrencyType());
}

// Has its own reward type as well, so the rewards for starting a timed and an instant upgrade can
// be raised separately.
Currency UpgradeBuildingLevelProperties::InstantUpgradeReward() const {
  return _baseInstantUpgradeReward * _multipliers->GetRewardMultiplier(RewardType::BuildingStartUpgradeInstant,
                                                                       _baseInstantUpgradeReward.ToCurrencyType());
}

// An absent reward gets no branch of its own: Currency::Invalid() passes through the same lookup
// and multiplication. Whoever changes ToCurrencyType or the multiplication in Currency must keep
// the invalid value in mind. To find out whether the balance names a reward at all, read
// BaseUpgradeCompletionReward.
Currency UpgradeBuildingLevelProperties::UpgradeCompletionReward() const {
  return _baseUpgradeCompletionReward * _multipliers->GetRewardMultiplier(RewardType::BuildingCompleteUpgrade,
                                                                          _baseUpgradeCompletionReward.ToCurrencyType());
}

// "profitMaxStacks", "powerCost", "maxPower" and "powerReplenishCashCost" are 64-bit fields read as
// 32-bit values, as the balance defines them: a file value out of that range fails the read like any
// unparsable value (the build of the balance stops with its error), and an out-of-range server
// override is logged and the file value kept.
FacilityBuildingLevelProperties::FacilityBuildingLevelProperties(const IPropertyDictionary& node,
                                                                 BuildingType buildingType,
                                                                 const MultiplierProperties& multipliers)
    : UpgradeBuildingLevelProperties(node, buildingType, multipliers),
      _profitMaxStacks(node.GetProperty<int32_t>("profitMaxStacks")),  // 32-bit read, see above
      _profitIntervalSeconds(node.GetProperty<double>("profitIntervalSeconds")),
      _baseProfitPerStack(node.GetProperty<Currencies>("profitPerStack")),
      _powerType(node.GetOptionalProperty<foundation::BuildingPowerType>("powerType", foundation::BuildingPowerType::None)),
      // The three power values are 32-bit reads as well.
      _powerCost(node.GetOptionalProperty<int32_t>("powerCost", 0)),
      _maxPower(node.GetOptionalProperty<int32_t>("maxPower", 0)),
      _powerReplenishCashCost(node.GetOptionalProperty<int32_t>("powerReplenishCashCost", 0)) {}

// The building type must be the kind that owns the node, since it is stored in each level and
// later selects the cost and profit multipliers. Nothing here compares it with the node.
std::vector<FacilityBuildingLevelProperties> FacilityBuildingLevelProperties::CreateAllNested(
    const IPropertyDictionary& node, BuildingType buildingType, const MultiplierProperties& multipliers) {
  return Nested<FacilityBuildingLevelProperties>(node, buildingType, multipliers);
}

// One multiplier covers the whole bundle. The lookup passes CurrencyType::Unknown because a
// Currencies value can hold several currencies and so has no single type to ask for. A bundle of
// 100 and 5 with a multiplier of 3 gives 300 and 15.
Currencies FacilityBuildingLevelProperties::ProfitPerStack() const {
  return _baseProfitPerStack *
         _multipliers->GetBuildingMultiplier(_buildingType, BuildingAction::CollectProfit, CurrencyType::Unknown);
}

// Adds a single required key to the upgrade keys, which the base constructor has already read.
EmployeeLoungeBuildingLevelProperties::EmployeeLoungeBuildingLevelProperties(const IPropertyDictionary& node,
                                                                             BuildingType buildingType,
                                                                             const MultiplierProperties& multipliers)
    : UpgradeBuildingLevelProperties(node, buildingType, multipliers), _range(node.GetProperty<int32_t>("range")) {}

std::vector<EmployeeLoungeBuildingLevelProperties> EmployeeLoungeBuildingLevelProperties::CreateAllNested(
    const IPropertyDictionary& node, BuildingType buildingType, const MultiplierProperties& multipliers) {
  return Nested<EmployeeLoungeBuildingLevelProperties>(node, buildingType, multipliers);
}

// All four keys of its own are required. The capacity check sits in the body, after the members
// are set, and only logs: the record is still built and Capacity() returns the number as written,
// such as 0 or -1. The logged key path tells which level node to correct.
TrashCanBuildingLevelProperties::TrashCanBuildingLevelProperties(const IPropertyDictionary& node,
                                                                 BuildingType buildingType,
                                                                 const MultiplierProperties& multipliers)
    : UpgradeBuildingLevelProperties(node, buildingType, multipliers),
      _range(node.GetProperty<int32_t>("range")),
      _capacity(node.GetProperty<int32_t>("capacity")),
      _appeal(node.GetProperty<int64_t>("appeal")),
      _xp(node.GetProperty<int64_t>("xp")) {
  // Read as "no limit", such a can would catch trash for ever and could never be emptied.
  if (_capacity < 1)
    host::EngineLog::Error("[TrashCanBuildingLevelProperties] '" + node.FullBaseKey() + ".capacity' is " +
                           std::to_string(_capacity) + ", below 1: a can at this level catches no trash.");
}

std::vector<TrashCanBuildingLevelProperties> TrashCanBuildingLevelProperties::CreateAllNested(
    const IPropertyDictionary& node, BuildingType buildingType, const MultiplierProperties& multipliers) {
  return Nested<TrashCanBuildingLevelProperties>(node, buildingType, multipliers);
}

// Has no defaults, so each habitat level node must carry the full set of keys, including the first
// level, which is not an animal slot. The node's own key is kept as well, because it identifies
// the slot later on.
HabitatBuildingLevelProperties::HabitatBuildingLevelProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _animalAge(node.GetProperty<foundation::AnimalAge>("animalAge")),
      _animalGender(node.GetProperty<foundation::AnimalGender>("animalGender")),
      _foodNeedsAmount(node.GetProperty<int32_t>("foodNeedsAmount")),
      _unlockLevel(node.GetProperty<int32_t>("unlockLevel")),
      _cardCost(node.GetProperty<Currency>("cardCost")),
      _instantUnlockCost(node.GetProperty<Currency>("instantUnlockCost")),
      _timedUnlockCost(node.GetProperty<Currency>("timedUnlockCost")),
      _unlockDurationSeconds(node.GetProperty<double>("unlockDurationSeconds")),
      _unlockReward(node.GetProperty<Currency>("unlockReward")),
      // A 64-bit field read as a 32-bit value: out of range fails like the facility levels' read.
      _profitMaxStacks(node.GetProperty<int32_t>("profitMaxStacks")),
      _profitIntervalSeconds(node.GetProperty<double>("profitIntervalSeconds")),
      _profitPerStack(node.GetProperty<Currencies>("profitPerStack")) {}

std::vector<HabitatBuildingLevelProperties> HabitatBuildingLevelProperties::CreateAllNested(
    const IPropertyDictionary& node) {
  return Nested<HabitatBuildingLevelProperties>(node);
}

// Every key is required, so an object that is unlocked by default still has to state its cost,
// duration and reward.
HabitatBuildingObjectProperties::HabitatBuildingObjectProperties(const IPropertyDictionary& node)
    : _objectKey(node.GetProperty<std::string>("objectKey")),
      _unlockedByDefault(node.GetProperty<bool>("unlockedByDefault")),
      _cost(node.GetProperty<Currency>("cost")),
      _appeal(node.GetProperty<int64_t>("appeal")),
      _unlockDurationSeconds(node.GetProperty<double>("unlockDurationSeconds")),
      _unlockReward(node.GetProperty<Currency>("unlockReward")),
      _instantUnlockCost(node.GetProperty<Currency>("instantUnlockCost")) {}

std::vector<HabitatBuildingObjectProperties> HabitatBuildingObjectProperties::CreateAllNested(
    const IPropertyDictionary& node) {
  return Nested<HabitatBuildingObjectProperties>(node);
}

// Both the profit bundle and the reward are required, so a level meant to give nothing must still
// have both keys.
ZooLevelProperties::ZooLevelProperties(const IPropertyDictionary& node)
    : _appealNeeded(node.GetProperty<int64_t>("appealNeeded")),
      // A 64-bit field read as a 32-bit value: out of range fails like the facility levels' read.
      _profitMaxStacks(node.GetProperty<int32_t>("profitMaxStacks")),
      _profitIntervalSeconds(node.GetProperty<double>("profitIntervalSeconds")),
      _profitPerStack(node.GetProperty<Currencies>("profitPerStack")),
      _reward(node.GetProperty<Currencies>("reward")) {}

// Zoo levels are not nested under a building, so the search starts at the root and the Nested
// helpers do not fit. PropertiesTypeKey here is the class's own constant.
std::vector<ZooLevelProperties> ZooLevelProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(PropertiesTypeKey,
                                              [](const IPropertyDictionary& node) { return ZooLevelProperties(node); });
}

}  // namespace fernwake::app
