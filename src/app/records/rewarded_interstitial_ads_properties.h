#pragma once
// The rewarded-interstitial budget's balance (group "rewardedInterstitialAds"): the five keys of
// every ad budget and the countdown ("countdownSeconds", a required int) its reward popups run
// before they show the ad by themselves.

#include <cstdint>
#include <string_view>

#include "app/records/video_ads_properties.h"

namespace fernwake::app {

class RewardedInterstitialAdsProperties final : public VideoAdsProperties {
 public:
  static constexpr std::string_view RewardedInterstitialPropertiesBaseKey = "rewardedInterstitialAds";
  static constexpr std::string_view CountdownSecondsKey = "countdownSeconds";

  explicit RewardedInterstitialAdsProperties(const IPropertyDictionary& node);
  RewardedInterstitialAdsProperties(const IPropertyDictionaryRoot& root, std::string_view baseKey);
  // From the values (tests).
  RewardedInterstitialAdsProperties(const VideoAdsProperties& budget, int32_t countdownSeconds)
      : VideoAdsProperties(budget), _countdownSeconds(countdownSeconds) {}

  int32_t CountdownSeconds() const { return _countdownSeconds; }

 private:
  int32_t _countdownSeconds;
};

}  // namespace fernwake::app
