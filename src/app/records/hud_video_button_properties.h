#pragma once
// The HUD video button's balance (group "hudVideoButton"): how often an offer may be made, in
// minutes of play, how long one lasts, the wait after the timing starts, and the rewards one may
// draw (nested "hudVideoButtonReward" entries, named after their currency, in balance order).
//
// A maximum below the minimum reads as the minimum (with a warning), so the draw always has a
// range; a negative weight weighs 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class HUDVideoButtonRewardProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "hudVideoButtonReward";

  explicit HUDVideoButtonRewardProperties(const IPropertyDictionary& node);
  static std::vector<HUDVideoButtonRewardProperties> CreateAllNested(const IPropertyDictionary& node);

  // The currency's name (the entry's key).
  const std::string& CurrencyType() const { return _currencyType; }
  int32_t MinimumAmount() const { return _minimumAmount; }
  // Excluded from the draw, unless equal to the minimum.
  int32_t MaximumAmount() const { return _maximumAmount; }
  float Weight() const { return _weight; }
  bool Enabled() const { return _enabled; }
  // What the entry weighs in the draw: 0 when disabled.
  float DrawWeight() const { return _enabled ? _weight : 0.0f; }

 private:
  std::string _currencyType;
  int32_t _minimumAmount;
  int32_t _maximumAmount;
  float _weight;
  bool _enabled;
};

class HUDVideoButtonProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "hudVideoButton";

  explicit HUDVideoButtonProperties(const IPropertyDictionary& node);

  int64_t AvailableIntervalMinutes() const { return _availableIntervalMinutes; }
  double AvailableDurationSeconds() const { return _availableDurationSeconds; }
  double ShowAfterSeconds() const { return _showAfterSeconds; }
  const std::vector<HUDVideoButtonRewardProperties>& RewardProperties() const { return _rewardProperties; }

 private:
  int64_t _availableIntervalMinutes;
  double _availableDurationSeconds;
  double _showAfterSeconds;
  std::vector<HUDVideoButtonRewardProperties> _rewardProperties;
};

}  // namespace fernwake::app
