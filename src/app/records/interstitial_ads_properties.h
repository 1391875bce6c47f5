#pragma once
// The balance of the interstitial ads (group "interstitialAds"): how much play comes before the
// first in-game interstitial and between two, how many levels between two level-up interstitials,
// the total play both need, the most per running game, the quiet time after a store purchase and
// the highest player level that still sees them. Every key is a required int.

#include <cstdint>
#include <string_view>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class InterstitialAdsProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "interstitialAds";
  static constexpr std::string_view IngameIntervalSecondsKey = "ingameIntervalSeconds";
  static constexpr std::string_view IngameMinutesPlayedKey = "ingameMinutesPlayed";
  static constexpr std::string_view SecondsToFirstKey = "secondsToFirst";
  static constexpr std::string_view LevelAmountKey = "levelAmount";
  static constexpr std::string_view LevelMinutesPlayedKey = "levelMinutesPlayed";
  static constexpr std::string_view MaxPerSessionKey = "maxPerSession";
  static constexpr std::string_view CooldownAfterIapSecondsKey = "cooldownAfterIapSeconds";
  static constexpr std::string_view LevelKey = "level";

  explicit InterstitialAdsProperties(const IPropertyDictionary& node);
  // From the values (tests).
  InterstitialAdsProperties(int32_t ingameIntervalSeconds, int32_t ingameMinutesPlayed, int32_t secondsToFirst,
                            int32_t levelAmount, int32_t levelMinutesPlayed, int32_t maxPerSession,
                            int32_t cooldownAfterIapSeconds, int32_t level);

  int32_t IngameIntervalSeconds() const { return _ingameIntervalSeconds; }
  int32_t IngameMinutesPlayed() const { return _ingameMinutesPlayed; }
  // Kept as read; nothing uses it.
  int32_t SecondsToFirst() const { return _secondsToFirst; }
  int32_t LevelAmount() const { return _levelAmount; }
  int32_t LevelMinutesPlayed() const { return _levelMinutesPlayed; }
  int32_t MaxPerSession() const { return _maxPerSession; }
  int32_t CooldownAfterIapSeconds() const { return _cooldownAfterIapSeconds; }
  // The highest player level at which interstitials show.
  int32_t Level() const { return _level; }

 private:
  int32_t _ingameIntervalSeconds;
  int32_t _ingameMinutesPlayed;
  int32_t _secondsToFirst;
  int32_t _levelAmount;
  int32_t _levelMinutesPlayed;
  int32_t _maxPerSession;
  int32_t _cooldownAfterIapSeconds;
  int32_t _level;
};

}  // namespace fernwake::app
