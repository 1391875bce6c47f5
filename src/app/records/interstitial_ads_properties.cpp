/*
 * Builds one record in either of two ways, from a balance node or from eight plain numbers. Both
 * store the values as given, without a range check or clamp, so a zero or negative number reaches
 * the getters unchanged.
 */
#include "app/records/interstitial_ads_properties.h"

namespace fernwake::app {

// GetProperty is given no fallback value, so a key added here must also be added to the balance.
InterstitialAdsProperties::InterstitialAdsProperties(const IPropertyDictionary& node)
    : _ingameIntervalSeconds(node.GetProperty<int32_t>(IngameIntervalSecondsKey)),
      _ingameMinutesPlayed(node.GetProperty<int32_t>(IngameMinutesPlayedKey)),
      _secondsToFirst(node.GetProperty<int32_t>(SecondsToFirstKey)),
      _levelAmount(node.GetProperty<int32_t>(LevelAmountKey)),
      _levelMinutesPlayed(node.GetProperty<int32_t>(LevelMinutesPlayedKey)),
      _maxPerSession(node.GetProperty<int32_t>(MaxPerSessionKey)),
      _cooldownAfterIapSeconds(node.GetProperty<int32_t>(CooldownAfterIapSecondsKey)),
      _level(node.GetProperty<int32_t>(LevelKey)) {}

// All eight parameters share one type, so two swapped arguments still compile; call sites must
// follow this exact order.
InterstitialAdsProperties::InterstitialAdsProperties(int32_t ingameIntervalSeconds, int32_t ingameMinutesPlayed,
                                                     int32_t secondsToFirst, int32_t levelAmount,
                                                     int32_t levelMinutesPlayed, int32_t maxPerSession,
                                                     int32_t cooldownAfterIapSeconds, int32_t level)
    : _ingameIntervalSeconds(ingameIntervalSeconds),
      _ingameMinutesPlayed(ingameMinutesPlayed),
      _secondsToFirst(secondsToFirst),
      _levelAmount(levelAmount),
      _levelMinutesPlayed(levelMinutesPlayed),
      _maxPerSession(maxPerSession),
      _cooldownAfterIapSeconds(cooldownAfterIapSeconds),
      _level(level) {}

}  // namespace fernwake::app
