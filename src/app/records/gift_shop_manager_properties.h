#pragma once
// The gift shop's balance (group "giftShopManager"): the unlock level, the ticket price of a round,
// the wait between two free rounds after a video, whether those are offered, and the reward items
// nested in the group ("rewardBuildingItem", "rewardCardItem", "rewardCurrencyItem", enabled ones
// only, each kind in balance order). Only currency items fill the boxes; the other two are read
// and kept. An item whose "maxDiversityAmount" or "maxAmount" is below its minimum has the pair
// swapped, with a warning.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/reward_item_properties.h"

namespace fernwake::app {

// A currency item as the gift shop draws it.
struct GiftShopCurrencyItem {
  std::string Currency;
  float Chance = 0;
  int32_t MinAmount = 0;
  int32_t MaxAmount = 0;
  int32_t MinDiversityAmount = 1;
  int32_t MaxDiversityAmount = 1;
};

class GiftShopManagerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "giftShopManager";
  static constexpr std::string_view UnlockLevelKey = "unlockLevel";
  static constexpr std::string_view GiftCostKey = "giftCost";
  static constexpr std::string_view AdWatchCooldownTimeSecondsKey = "adWatchCooldownTimeSeconds";
  static constexpr std::string_view IsAdButtonEnabledKey = "isAdButtonEnabled";

  explicit GiftShopManagerProperties(const IPropertyDictionary& node);
  // From the values (tests).
  GiftShopManagerProperties(int32_t unlockLevel, Currency giftCost, int32_t adWatchCooldownSecondsTime,
                            bool isAdButtonEnabled, std::vector<GiftShopCurrencyItem> currencyItems,
                            size_t otherItems = 0);

  int32_t UnlockLevel() const { return _unlockLevel; }
  const Currency& GiftCost() const { return _giftCost; }
  int32_t AdWatchCooldownSecondsTime() const { return _adWatchCooldownSecondsTime; }
  bool IsAdButtonEnabled() const { return _isAdButtonEnabled; }
  const std::vector<GiftShopCurrencyItem>& CurrencyItems() const { return _currencyItems; }
  // Every enabled item of the three kinds.
  size_t RewardItemCount() const { return _currencyItems.size() + _otherItems; }

 private:
  int32_t _unlockLevel;
  Currency _giftCost;
  int32_t _adWatchCooldownSecondsTime;
  bool _isAdButtonEnabled;
  std::vector<GiftShopCurrencyItem> _currencyItems;
  // Building and card items: counted, never drawn.
  size_t _otherItems = 0;
};

}  // namespace fernwake::app
