/*
 * Loads one decimal per MultiplierType into an array indexed by the enum value, then answers price
 * and reward queries from it. A query first maps its building type or reward type, with action and
 * currency, to a MultiplierType through static functions that need no balance, then reads that
 * slot with GetMultiplier. Combinations without an entry map to None, which is itself looked up
 * like any other member.
 */
#include "app/records/multiplier_properties.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "foundation/general/extensions.h"

namespace fernwake::app {

using foundation::BuildingAction;
using foundation::BuildingType;
using foundation::CurrencyType;
using foundation::decimal;
using foundation::MultiplierType;
using foundation::RewardType;

MultiplierProperties::MultiplierProperties(const IPropertyDictionary& node) {
  // The assert compares counts only. The loop also needs every member's value to lie between 0 and
  // 27, because it indexes the array without a check, and the values to be distinct, or two keys
  // would share a slot.
  static_assert(std::size(foundation::EnumInfo<MultiplierType>::Values) == kCount);
  for (const auto& [name, type] : foundation::EnumInfo<MultiplierType>::Values) {
    // The enum's own names drive the keys: HabitatConstructionCashCost is read from
    // "habitatConstructionCashCost", so renaming a member also changes the balance key it reads.
    const std::string key = *foundation::Extensions::ToFirstLower(std::string(name));
    // The fallback of 1 leaves a price or reward unchanged when multiplied, so the balance needs
    // to list only the multipliers that differ from it.
    _multipliers[static_cast<size_t>(type)] = node.GetOptionalProperty<decimal>(key, decimal(1));
  }
}

// The lambda hands the group's node straight to the constructor above. Its explicit return type is
// needed: without it the lambda would return by value and try to copy the interface object.
MultiplierProperties::MultiplierProperties(const IPropertyDictionaryRoot& root)
    : MultiplierProperties(root.GetPropertyDictionary(
          PropertiesBaseKey, [](const IPropertyDictionary& node) -> const IPropertyDictionary& { return node; })) {}

decimal MultiplierProperties::GetMultiplier(MultiplierType type) const {
  const auto index = static_cast<size_t>(type);
  // A value outside the array falls back to slot 0 instead of reading past the end. A negative
  // value is caught by the same test, since the cast to size_t makes it very large.
  return index < kCount ? _multipliers[index] : _multipliers[0];
}

namespace {

// For actions that can be priced in either currency; any currency other than Cash and Gold gives
// None.
MultiplierType ByCurrency(CurrencyType currency, MultiplierType cash, MultiplierType gold) {
  if (currency == CurrencyType::Cash) return cash;
  if (currency == CurrencyType::Gold) return gold;
  return MultiplierType::None;
}

MultiplierType IfGold(CurrencyType currency, MultiplierType gold) {
  return currency == CurrencyType::Gold ? gold : MultiplierType::None;
}

MultiplierType IfCash(CurrencyType currency, MultiplierType cash) {
  return currency == CurrencyType::Cash ? cash : MultiplierType::None;
}

}  // namespace

// Habitats have entries for construction only, so upgrade actions give None. The instant case
// ignores the currency and returns its gold multiplier even when asked about Cash.
MultiplierType MultiplierProperties::GetHabitatMultiplierType(BuildingAction action, CurrencyType currency) {
  switch (action) {
    case BuildingAction::StartConstruction:
      return ByCurrency(currency, MultiplierType::HabitatConstructionCashCost, MultiplierType::HabitatConstructionGoldCost);
    case BuildingAction::StartConstructionInstant: return MultiplierType::HabitatConstructionInstantGoldCost;
    default: return MultiplierType::None;
  }
}

// A normal upgrade has an entry for Cash only and an instant one for Gold only; the other pairings
// give None. Profit uses one multiplier whatever the currency. Actions not listed leave the switch
// and reach the final return.
MultiplierType MultiplierProperties::GetFacilityMultiplierType(BuildingAction action, CurrencyType currency) {
  switch (action) {
    case BuildingAction::StartConstruction:
      return ByCurrency(currency, MultiplierType::FacilityConstructionCashCost, MultiplierType::FacilityConstructionGoldCost);
    case BuildingAction::StartConstructionInstant: return MultiplierType::FacilityConstructionInstantGoldCost;
    case BuildingAction::StartUpgrade: return IfCash(currency, MultiplierType::FacilityUpgradeCashCost);
    case BuildingAction::StartUpgradeInstant: return IfGold(currency, MultiplierType::FacilityUpgradeInstantGoldCost);
    case BuildingAction::CollectProfit: return MultiplierType::FacilityProfit;
  }
  return MultiplierType::None;
}

// Follows the same pattern as the facilities, except that CollectProfit has no entry here and
// gives None.
MultiplierType MultiplierProperties::GetSpecialFacilityMultiplierType(BuildingAction action, CurrencyType currency) {
  switch (action) {
    case BuildingAction::StartConstruction:
      return ByCurrency(currency, MultiplierType::SpecialFacilityConstructionCashCost,
                        MultiplierType::SpecialFacilityConstructionGoldCost);
    case BuildingAction::StartConstructionInstant: return MultiplierType::SpecialFacilityConstructionInstantGoldCost;
    case BuildingAction::StartUpgrade: return IfCash(currency, MultiplierType::SpecialFacilityUpgradeCashCost);
    case BuildingAction::StartUpgradeInstant:
      return IfGold(currency, MultiplierType::SpecialFacilityUpgradeInstantGoldCost);
    default: return MultiplierType::None;
  }
}

MultiplierType MultiplierProperties::GetDecorationMultiplierType(BuildingAction action, CurrencyType currency) {
  // Instant construction has no entry for decorations, so it gives None like every other action
  // but StartConstruction.
  if (action != BuildingAction::StartConstruction) return MultiplierType::None;
  return ByCurrency(currency, MultiplierType::DecorationConstructionCashCost,
                    MultiplierType::DecorationConstructionGoldCost);
}

MultiplierType MultiplierProperties::GetSpecialDecorationMultiplierType(BuildingAction action, CurrencyType currency) {
  if (action != BuildingAction::StartConstruction) return MultiplierType::None;
  return ByCurrency(currency, MultiplierType::SpecialDecorationConstructionCashCost,
                    MultiplierType::SpecialDecorationConstructionGoldCost);
}

MultiplierType MultiplierProperties::GetBuildingMultiplierType(BuildingType type, BuildingAction action,
                                                               CurrencyType currency) {
  namespace EE = foundation::EnumExtensions;
  // The order of these tests matters when a type carries several flags: one with both Habitat and
  // Decoration is priced as a Habitat, and the later tests are not reached.
  if (EE::HasOverlap(type, BuildingType::Habitat)) return GetHabitatMultiplierType(action, currency);
  if (EE::HasOverlap(type, BuildingType::Commercial)) return GetFacilityMultiplierType(action, currency);
  if (EE::HasOverlap(type, BuildingType::AllSpecialFacilities)) return GetSpecialFacilityMultiplierType(action, currency);
  if (EE::HasOverlap(type, BuildingType::Decoration)) return GetDecorationMultiplierType(action, currency);
  if (EE::HasOverlap(type, BuildingType::SpecialDecoration)) return GetSpecialDecorationMultiplierType(action, currency);
  return MultiplierType::None;
}

// For example, Commercial with StartUpgrade and Cash maps to FacilityUpgradeCashCost, so a balance
// value of 0.5 under that key returns 0.5. The same call with Gold maps to None and returns that
// slot's value.
decimal MultiplierProperties::GetBuildingMultiplier(BuildingType type, BuildingAction action,
                                                    CurrencyType currency) const {
  return GetMultiplier(GetBuildingMultiplierType(type, action, currency));
}

// Each listed reward type scales a single currency: completed work scales XP, a started upgrade
// BasicToken and an instant one ExploreToken. A reward paying several currencies must therefore
// ask once per currency.
MultiplierType MultiplierProperties::GetRewardMultiplierType(RewardType rewardType, CurrencyType currency) {
  switch (rewardType) {
    case RewardType::BuildingCompleteConstruction:
    case RewardType::BuildingCompleteUpgrade:
      return currency == CurrencyType::XP ? MultiplierType::BuildingXP : MultiplierType::None;
    case RewardType::BuildingStartUpgrade:
      return currency == CurrencyType::BasicToken ? MultiplierType::BuildingUpgradeBasicTokenReward
                                                  : MultiplierType::None;
    case RewardType::BuildingStartUpgradeInstant:
      return currency == CurrencyType::ExploreToken ? MultiplierType::BuildingUpgradeExploreTokenReward
                                                    : MultiplierType::None;
  }
  return MultiplierType::None;
}

decimal MultiplierProperties::GetRewardMultiplier(RewardType rewardType, CurrencyType currency) const {
  return GetMultiplier(GetRewardMultiplierType(rewardType, currency));
}

}  // namespace fernwake::app
