/*
 * Turns the balance nodes of the special deals into records. The manager record reads its cooldown
 * and builds one deal from each nested node of the deal type, and each deal reads its own reward.
 * The building list is handed down through all of these steps because a reward's buildings are
 * looked up with it.
 */
#include "app/records/special_deal_properties.h"

namespace fernwake::app {

namespace {

app::Reward ReadReward(const IPropertyDictionary& node, const BuildingPropertiesList& buildings) {
  Currencies currencies = node.GetOptionalProperty<Currencies>("currencyRewards", Currencies());
  // These are pointers to building records, not copies, so the records must outlive any use of the
  // pointers.
  std::vector<const TARNBuildingProperties*> rewardBuildings =
      PropertyDictionaryExtensions::GetOptionalBuildingPropertiesList(node, buildings, "buildingRewards");
  return app::Reward(std::move(currencies), rewardBuildings);
}

}  // namespace

// Without an "identifier" the node's own key is used: a node keyed "dealA" becomes the deal
// "dealA", so renaming such a node also changes its save key.
SpecialDealProperties::SpecialDealProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings)
    : _identifier(node.GetOptionalProperty<std::string>("identifier", node.BaseKey())),
      _unlockLevels(node.GetPropertyList<int32_t>("unlockLevels")),
      _durationInMinutes(node.GetProperty<double>("durationInMinutes")),
      _priceIdentifier(node.GetProperty<std::string>("priceIdentifier")),
      _originalPriceIdentifier(node.GetOptionalProperty<std::string>("originalPriceIdentifier", std::string())),
      _stringReference(node.GetProperty<std::string>("stringReference")),
      _buttonType(node.GetOptionalProperty<app::SpecialDealButtonType>("buttonType", app::SpecialDealButtonType::Default)),
      _enabled(node.GetProperty<bool>("enabled")),
      _giftBoxType(node.GetOptionalProperty<foundation::GiftBoxType>("giftBoxType", foundation::GiftBoxType::BlueYellow)),
      _availabilityType(node.GetOptionalProperty<app::SpecialDealAvailabilityType>(
          "availabilityType", app::SpecialDealAvailabilityType::OnlyIfNoDealPurchased)),
      _reward(ReadReward(node, buildings)) {}

// Enabled is not looked at here, so whoever walks the list has to check it.
SpecialDealsManagerProperties::SpecialDealsManagerProperties(const IPropertyDictionary& node,
                                                             const BuildingPropertiesList& buildings)
    : _durationInMinutesBetweenSpecialDeals(node.GetProperty<double>("durationInMinutesBetweenSpecialDeals")),
      _specialDeals(node.GetAllNestedPropertyDictionariesWithType(
          SpecialDealProperties::PropertiesTypeKey,
          [&](const IPropertyDictionary& child) { return SpecialDealProperties(child, buildings); })) {}

}  // namespace fernwake::app
