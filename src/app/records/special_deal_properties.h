#pragma once
// Balance records of the special deals: timed offers of a fixed reward for one store product
// ("specialDeal" entries of the "specialDeals" group), and the cooldown between two deals.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "app/records/building_properties_list.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// Whether a deal may start after the player has bought any deal.
enum class SpecialDealAvailabilityType : int32_t { OnlyIfNoDealPurchased = 0, Always = 1 };
// The look of a deal's HUD button.
enum class SpecialDealButtonType : int32_t { Default = 0 };

class SpecialDealProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "specialDeal";
  SpecialDealProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings);

  // The deal's save key; the entry's own key unless it names one.
  const std::string& Identifier() const { return _identifier; }
  // Each listed level the player has reached allows one more start.
  const std::vector<int32_t>& UnlockLevels() const { return _unlockLevels; }
  double DurationInMinutes() const { return _durationInMinutes; }
  // The game product name of the store product that buys the deal.
  const std::string& PriceIdentifier() const { return _priceIdentifier; }
  // The product whose price shows struck through; empty for none.
  const std::string& OriginalPriceIdentifier() const { return _originalPriceIdentifier; }
  const std::string& StringReference() const { return _stringReference; }
  app::SpecialDealButtonType ButtonType() const { return _buttonType; }
  // A disabled deal does not exist in the game.
  bool Enabled() const { return _enabled; }
  foundation::GiftBoxType GiftBoxType() const { return _giftBoxType; }
  app::SpecialDealAvailabilityType AvailabilityType() const { return _availabilityType; }
  const app::Reward& Reward() const { return _reward; }

 private:
  std::string _identifier;
  std::vector<int32_t> _unlockLevels;
  double _durationInMinutes;
  std::string _priceIdentifier;
  std::string _originalPriceIdentifier;
  std::string _stringReference;
  app::SpecialDealButtonType _buttonType;
  bool _enabled;
  foundation::GiftBoxType _giftBoxType;
  app::SpecialDealAvailabilityType _availabilityType;
  app::Reward _reward;
};

class SpecialDealsManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "specialDeals";
  SpecialDealsManagerProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings);

  // The cooldown after a deal ends.
  double DurationInMinutesBetweenSpecialDeals() const { return _durationInMinutesBetweenSpecialDeals; }
  // In balance order, disabled ones included.
  const std::vector<SpecialDealProperties>& SpecialDeals() const { return _specialDeals; }

 private:
  double _durationInMinutesBetweenSpecialDeals;
  std::vector<SpecialDealProperties> _specialDeals;
};

}  // namespace fernwake::app

namespace fernwake::foundation {
template <>
struct EnumInfo<app::SpecialDealAvailabilityType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::SpecialDealAvailabilityType> Values[] = {
      std::pair<std::string_view, app::SpecialDealAvailabilityType>{"OnlyIfNoDealPurchased", app::SpecialDealAvailabilityType::OnlyIfNoDealPurchased},
      std::pair<std::string_view, app::SpecialDealAvailabilityType>{"Always", app::SpecialDealAvailabilityType::Always}};
};
template <>
struct EnumInfo<app::SpecialDealButtonType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::SpecialDealButtonType> Values[] = {
      std::pair<std::string_view, app::SpecialDealButtonType>{"Default", app::SpecialDealButtonType::Default}};
};
}  // namespace fernwake::foundation
