#pragma once
// The rewarded-interstitial budget ("RewardedInterstitialManager"): the rewarded interstitials the
// reward popups offer (the gift box, the rewarded-interstitial popup, card packs), with the
// countdown those popups run before they show the ad by themselves. It counts its ads as rewarded
// interstitials in the ad statistics.

#include <cstdint>

#include "ads/core/ads_budget.h"
#include "app/records/rewarded_interstitial_ads_properties.h"
#include "economy/stats/game_stats.h"

namespace fernwake::ads {

class RewardedInterstitialAdsManager final : public AdsBudget<app::RewardedInterstitialAdsManager> {
 public:
  static constexpr const char* StorageKey = "RewardedInterstitialManager";

  RewardedInterstitialAdsManager(persistence::StorageDictionary storage, AdProviderPool& adProviderPool,
                                 app::CriticalProcesses& criticalProcesses, foundation::RoutineRunner& routineRunner,
                                 const app::RewardedInterstitialAdsProperties& properties,
                                 economy::GameStats& gameStats, const economy::GameState& gameState, IAdAudio& audio);

  int32_t CountdownSeconds() const override { return _countdownSeconds; }

 protected:
  void TrackAdOpen(VideoSource source) override;
  void TrackAdWatch(VideoSource source, bool completed) override;

 private:
  economy::GameStats& _gameStats;
  const int32_t _countdownSeconds;
};

}  // namespace fernwake::ads
