/*
 * Supplies the shared ad budget with the storage key, ad type and properties of rewarded
 * interstitials, and passes its open and watch reports to the ad statistics.
 */
#include "ads/rewarded/rewarded_interstitial_ads_manager.h"

#include <utility>

namespace fernwake::ads {

// gameStats is kept by reference and must outlive this object. The countdown is copied, so later
// changes to properties do not reach CountdownSeconds().
RewardedInterstitialAdsManager::RewardedInterstitialAdsManager(
    persistence::StorageDictionary storage, AdProviderPool& adProviderPool, app::CriticalProcesses& criticalProcesses,
    foundation::RoutineRunner& routineRunner, const app::RewardedInterstitialAdsProperties& properties,
    economy::GameStats& gameStats, const economy::GameState& gameState, IAdAudio& audio)
    : AdsBudget(StorageKey, std::move(storage), adProviderPool, criticalProcesses, routineRunner, properties,
                gameState, AdType::RewardedInterstitial, audio),
      _gameStats(gameStats),
      _countdownSeconds(properties.CountdownSeconds()) {}

void RewardedInterstitialAdsManager::TrackAdOpen(VideoSource source) {
  _gameStats.Ads().RewardedInterstitialOpened(source);
}

// An unfinished watch is reported too, with completed false.
void RewardedInterstitialAdsManager::TrackAdWatch(VideoSource source, bool completed) {
  _gameStats.Ads().RewardedInterstitialWatched(source, completed);
}

}  // namespace fernwake::ads
