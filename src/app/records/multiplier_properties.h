#pragma once
// The balance's price and reward multipliers (group "multipliers"): one decimal per MultiplierType,
// read from the key named like the member with a lower-case first letter ("buildingXP", "none"),
// 1.0 when absent. Building and reward records keep the multipliers they were built with and apply
// them on every read of a cost or reward, so they must outlive those records.

#include <array>
#include <string_view>

#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"

namespace fernwake::app {

class MultiplierProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "multipliers";

  // From the "multipliers" node itself.
  explicit MultiplierProperties(const IPropertyDictionary& node);
  // From the balance root; a missing group throws KeyNotFoundError.
  explicit MultiplierProperties(const IPropertyDictionaryRoot& root);

  foundation::decimal GetMultiplier(foundation::MultiplierType type) const;

  // The kind is decided by the first of Habitat, Commercial, the special facilities, Decoration and
  // SpecialDecoration that the flags contain; a combination without an entry gives None.
  foundation::decimal GetBuildingMultiplier(foundation::BuildingType buildingType, foundation::BuildingAction action,
                                            foundation::CurrencyType currencyType) const;
  static foundation::MultiplierType GetBuildingMultiplierType(foundation::BuildingType buildingType,
                                                              foundation::BuildingAction action,
                                                              foundation::CurrencyType currencyType);
  static foundation::MultiplierType GetHabitatMultiplierType(foundation::BuildingAction action,
                                                             foundation::CurrencyType currencyType);
  static foundation::MultiplierType GetFacilityMultiplierType(foundation::BuildingAction action,
                                                              foundation::CurrencyType currencyType);
  static foundation::MultiplierType GetSpecialFacilityMultiplierType(foundation::BuildingAction action,
                                                                     foundation::CurrencyType currencyType);
  static foundation::MultiplierType GetDecorationMultiplierType(foundation::BuildingAction action,
                                                                foundation::CurrencyType currencyType);
  static foundation::MultiplierType GetSpecialDecorationMultiplierType(foundation::BuildingAction action,
                                                                       foundation::CurrencyType currencyType);

  foundation::decimal GetRewardMultiplier(foundation::RewardType rewardType,
                                          foundation::CurrencyType currencyType) const;
  static foundation::MultiplierType GetRewardMultiplierType(foundation::RewardType rewardType,
                                                            foundation::CurrencyType currencyType);

 private:
  static constexpr size_t kCount = 28;
  std::array<foundation::decimal, kCount> _multipliers;
};

}  // namespace fernwake::app
